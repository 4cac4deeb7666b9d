#pragma once
// One reading of VX.ini for the whole of a request: while a TIniSnapshot lives
// on a thread, the VX.ini readers of that thread (LerIni, VxIniValues) answer
// from the file as it was when the snapshot began, instead of looking at the
// file again for every key. A file changed meanwhile is seen by the next
// request.
#include <memory>

namespace navro::utils {

class IniValues;

class TIniSnapshot {
 public:
  // Takes the file as it is now (null when it is missing) and installs it for
  // this thread; snapshots nest.
  TIniSnapshot();
  ~TIniSnapshot();
  TIniSnapshot(const TIniSnapshot&) = delete;
  TIniSnapshot& operator=(const TIniSnapshot&) = delete;

 private:
  std::shared_ptr<const IniValues> values_;
  const TIniSnapshot* previous_;

  friend std::shared_ptr<const IniValues> VxIniValues();
};

}  // namespace navro::utils
