#pragma once
// CancelTimer: a time limit for the statements run on a connection while it
// lives.
//
//   db::CancelTimer timer(conn, std::chrono::seconds(30));
//   try { rows = conn.open(query); } catch (const db::DbError&) { ... }
//   if (timer.fired()) ...  // the statement ran out of time
//
// A thread of its own waits for the limit; when it passes before the timer
// is destroyed it calls conn.cancel() once, so the statement fails with the
// database's cancel error and the connection stays usable.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Platform/Db/Connection.h"

namespace navro::db {

class CancelTimer {
 public:
  // `connection` must outlive the timer. A limit of zero or less never fires.
  CancelTimer(Connection& connection, std::chrono::milliseconds limit);
  // Stops the waiting thread and joins it; a cancel already sent stays sent.
  ~CancelTimer();
  CancelTimer(const CancelTimer&) = delete;
  CancelTimer& operator=(const CancelTimer&) = delete;

  // True once the limit has passed and the cancel was sent.
  bool fired() const;

 private:
  void wait(Connection& connection, std::chrono::milliseconds limit);

  mutable std::mutex mutex_;
  std::condition_variable stop_;
  bool stopped_ = false;
  bool fired_ = false;
  std::thread thread_;  // last: starts after the members it uses exist
};

}  // namespace navro::db
