#pragma once
// A wrapper over the Windows service control manager: lists the installed
// services and reads their registered configuration. The server uses it to
// find itself among the installed services by the path of its executable.
// Windows only (the declarations need no Windows header). Texts are UTF-8.
// Every failure raises EServiceManagerError (Platform/Service/ServiceMatch.h), with the
// system's message when the operating system refused.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Service/ServiceMatch.h"

namespace navro::service {

class TServiceManager;

// The status of a service as the manager listed it (the fields of SERVICE_STATUS).
struct TServiceStatus {
  std::uint32_t ServiceType = 0;
  std::uint32_t CurrentState = 0;
  std::uint32_t ControlsAccepted = 0;
  std::uint32_t Win32ExitCode = 0;
  std::uint32_t ServiceSpecificExitCode = 0;
  std::uint32_t CheckPoint = 0;
  std::uint32_t WaitHint = 0;
};

// One installed service. Owned by its TServiceManager and valid until the
// list is rebuilt or the manager is deactivated. The configuration (path,
// service type, start type, account) is read from the manager on first use.
class TServiceInfo {
 public:
  TServiceInfo(TServiceManager& manager, std::string serviceName, std::string displayName,
               const TServiceStatus& status);
  TServiceInfo(const TServiceInfo&) = delete;
  TServiceInfo& operator=(const TServiceInfo&) = delete;

  const std::string& ServiceName() const { return FServiceName; }
  const std::string& DisplayName() const { return FDisplayName; }
  const TServiceStatus& ServiceStatus() const { return FServiceStatus; }

  // The executable path exactly as registered: quotes and arguments included
  // when the installer wrote them.
  const std::string& BinaryPath();
  bool OwnProcess();
  bool Interactive();
  TServiceStartType StartType();
  // The account the service runs under ("LocalSystem" and the like).
  const std::string& ServiceStartName();

 private:
  void QueryConfig();

  TServiceManager& FServiceManager;
  std::string FServiceName;
  std::string FDisplayName;
  TServiceStatus FServiceStatus;
  std::string FBinaryPath;
  std::string FServiceStartName;
  bool FConfigQueried = false;
  bool FOwnProcess = false;
  bool FInteractive = false;
  TServiceStartType FStartType = TServiceStartType::stManual;
};

// Connection to the service control manager of one machine. Created
// inactive; activating it opens the manager and lists every Win32 service.
// Not thread-safe: one owner at a time.
class TServiceManager {
 public:
  TServiceManager() = default;
  ~TServiceManager();
  TServiceManager(const TServiceManager&) = delete;
  TServiceManager& operator=(const TServiceManager&) = delete;

  bool Active() const { return FManager != nullptr; }
  // true: opens the manager with the rights to connect and to enumerate (and
  // to lock when AllowLocking is set) and builds the service list; raises the
  // system's error when the manager cannot be opened. false: frees the list
  // and closes the manager.
  void SetActive(bool value);

  // Empty means the local machine. Takes effect at the next activation.
  const std::string& MachineName() const { return FMachineName; }
  void SetMachineName(std::string name) { FMachineName = std::move(name); }
  bool AllowLocking() const { return FAllowLocking; }
  void SetAllowLocking(bool value) { FAllowLocking = value; }

  // Lists every Win32 service in any state again, in the manager's order.
  // Raises "BuildServicesList only works when active" when inactive.
  void RebuildServicesList();

  // The first service whose registered executable path equals `path` once
  // both are upper-cased; raises "Service not found". Reads the configuration
  // of each service it passes that was not read before.
  TServiceInfo& GetBinaryPathByName(const std::string& path);
  TServiceInfo& BinaryPathByName(const std::string& path) { return GetBinaryPathByName(path); }
  // The same comparison on the service name; raises "Service not found".
  TServiceInfo& GetServiceByName(const std::string& name);

  std::size_t ServiceCount() const { return FServices.size(); }
  // Raises "Index out of bounds" outside 0..ServiceCount()-1.
  TServiceInfo& GetService(std::size_t index);

  // The open manager handle (an SC_HANDLE); null when inactive.
  void* Handle() const { return FManager; }

 private:
  void Close();

  void* FManager = nullptr;
  std::string FMachineName;
  std::vector<std::unique_ptr<TServiceInfo>> FServices;
  bool FAllowLocking = false;
};

}  // namespace navro::service
