/*
 * A background thread waits on the condition variable for the limit; the destructor's stopped_
 * flag ends that wait early, otherwise fired_ is set and the connection is cancelled.
 */
#include "Platform/Db/CancelTimer.h"

namespace navro::db {

CancelTimer::CancelTimer(Connection& connection, std::chrono::milliseconds limit) {
  if (limit.count() > 0) thread_ = std::thread([this, &connection, limit] { wait(connection, limit); });
}

CancelTimer::~CancelTimer() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stop_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool CancelTimer::fired() const {
  std::lock_guard lock(mutex_);
  return fired_;
}

void CancelTimer::wait(Connection& connection, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  if (stop_.wait_for(lock, limit, [this] { return stopped_; })) return;
  fired_ = true;
  // The lock is released first so that fired() and the destructor are not held up by a slow cancel
  // call.
  lock.unlock();
  connection.cancel();
}

}  // namespace navro::db
