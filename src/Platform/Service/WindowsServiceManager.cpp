/*
 * Connects to the Windows service control manager and mirrors its Win32 services as TServiceInfo
 * objects owned by TServiceManager. SetActive(true) opens the manager handle and then calls
 * RebuildServicesList, which fills FServices from EnumServicesStatusW; any failure there closes
 * the handle again, so Active() stays false. Each TServiceInfo holds a reference to its manager.
 * On the first call to a configuration getter, it opens the service through the manager's handle,
 * reads QueryServiceConfigW once and caches the result. Close clears the list before closing the
 * handle, and operating-system failures become EServiceManagerError carrying the system code and
 * message.
 */
#include "Platform/Service/WindowsServiceManager.h"

#include <utility>

#include "Platform/Service/WindowsApi.h"

namespace navro::service {
namespace {
using win::ScHandle;
using win::SystemErrorMessage;
using win::Utf8FromWide;
using win::WideFromUtf8;

// Neither helper returns: each turns a Win32 error code into EServiceManagerError with the
// system's message, so callers can write a failed check followed by the raise with no else branch.
[[noreturn]] void RaiseOSError(DWORD code) { throw EServiceManagerError(SystemErrorMessage(code), code); }
// GetLastError is only meaningful straight after the failing call, so this is invoked before any
// other Win32 call runs.
[[noreturn]] void RaiseLastOSError() { RaiseOSError(GetLastError()); }

// A failed GetVersionExW counts as not NT, the same as a non-NT platform id.
bool IsWindowsNT() {
  OSVERSIONINFOW info{};
  // The size field must be set before the call, because GetVersionExW reads it to tell which
  // structure it was given.
  info.dwOSVersionInfoSize = sizeof info;
  return GetVersionExW(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// A buffer of `bytes` bytes aligned for T, for the Win32 calls that return a
// record followed by the texts it points to.
template <typename T>
std::vector<T> AlignedBuffer(DWORD bytes) {
  // Adds one whole element after integer division: for 100 bytes and a 36-byte T it yields 3
  // elements, or 108 bytes, so the buffer always exceeds `bytes`. Using vector<T> gives T's
  // alignment, which a char buffer would not.
  return std::vector<T>(bytes / sizeof(T) + 1);
}

// Copies SERVICE_STATUS field by field into the plain TServiceStatus, so the header needs no
// Windows types.
TServiceStatus StatusOf(const SERVICE_STATUS& s) {
  TServiceStatus status;
  status.ServiceType = s.dwServiceType;
  status.CurrentState = s.dwCurrentState;
  status.ControlsAccepted = s.dwControlsAccepted;
  status.Win32ExitCode = s.dwWin32ExitCode;
  status.ServiceSpecificExitCode = s.dwServiceSpecificExitCode;
  status.CheckPoint = s.dwCheckPoint;
  status.WaitHint = s.dwWaitHint;
  return status;
}
}  // namespace

// ---------------------------------------------------------------- TServiceInfo

TServiceInfo::TServiceInfo(TServiceManager& manager, std::string serviceName, std::string displayName,
                           const TServiceStatus& status)
    : FServiceManager(manager),
      FServiceName(std::move(serviceName)),
      FDisplayName(std::move(displayName)),
      FServiceStatus(status) {}

// Each configuration getter calls QueryConfig on first use and returns the cached field
// afterwards. A query that throws leaves FConfigQueried false, so the next getter tries again.
const std::string& TServiceInfo::BinaryPath() {
  if (!FConfigQueried) QueryConfig();
  return FBinaryPath;
}

bool TServiceInfo::OwnProcess() {
  if (!FConfigQueried) QueryConfig();
  return FOwnProcess;
}

bool TServiceInfo::Interactive() {
  if (!FConfigQueried) QueryConfig();
  return FInteractive;
}

TServiceStartType TServiceInfo::StartType() {
  if (!FConfigQueried) QueryConfig();
  return FStartType;
}

const std::string& TServiceInfo::ServiceStartName() {
  if (!FConfigQueried) QueryConfig();
  return FServiceStartName;
}

void TServiceInfo::QueryConfig() {
  // A null manager handle is reported as ERROR_INVALID_HANDLE instead of being passed to
  // OpenServiceW.
  const auto manager = static_cast<SC_HANDLE>(FServiceManager.Handle());
  if (manager == nullptr) RaiseOSError(ERROR_INVALID_HANDLE);

  // The service is opened by name with only SERVICE_QUERY_CONFIG access, which is all
  // QueryServiceConfigW needs.
  ScHandle service(OpenServiceW(manager, WideFromUtf8(FServiceName).c_str(), SERVICE_QUERY_CONFIG));
  if (!service) RaiseLastOSError();

  // First call to learn the size; it can only fail with "buffer too small".
  DWORD needed = 0;
  // A success with a null, zero-sized buffer would leave no size to allocate, so it is treated as
  // invalid data.
  if (QueryServiceConfigW(service.Get(), nullptr, 0, &needed)) RaiseOSError(ERROR_INVALID_DATA);
  const DWORD error = GetLastError();
  if (error != ERROR_INSUFFICIENT_BUFFER) RaiseOSError(error);

  auto buffer = AlignedBuffer<QUERY_SERVICE_CONFIGW>(needed);
  // The size passed is the whole rounded-up buffer rather than `needed`, so the second call gets
  // at least the bytes the first asked for.
  const auto size = static_cast<DWORD>(buffer.size() * sizeof(QUERY_SERVICE_CONFIGW));
  if (!QueryServiceConfigW(service.Get(), buffer.data(), size, &needed)) RaiseLastOSError();
  // The record's string pointers point further into this same buffer, so they are converted to
  // UTF-8 before the buffer is freed at return.
  const QUERY_SERVICE_CONFIGW& config = buffer.front();

  const TServiceStartType startType = StartTypeFromCode(config.dwStartType);
  // The service type is a bit set: a shared-process service gives OwnProcess false, and the
  // interactive bit is tested independently of the process kind.
  FOwnProcess = (config.dwServiceType & SERVICE_WIN32_OWN_PROCESS) != 0;
  FInteractive = (config.dwServiceType & SERVICE_INTERACTIVE_PROCESS) != 0;
  FStartType = startType;
  FBinaryPath = Utf8FromWide(config.lpBinaryPathName);
  FServiceStartName = Utf8FromWide(config.lpServiceStartName);
  // Set last, so the cache counts as filled only after every field has been written.
  FConfigQueried = true;
}

// ------------------------------------------------------------- TServiceManager

TServiceManager::~TServiceManager() { Close(); }

// Services are destroyed before the handle they query through is closed. Calling Close again does
// nothing, because FManager is reset to null.
void TServiceManager::Close() {
  FServices.clear();
  if (FManager != nullptr) {
    CloseServiceHandle(static_cast<SC_HANDLE>(FManager));
    FManager = nullptr;
  }
}

void TServiceManager::SetActive(bool value) {
  // Setting the current state again is a no-op, so SetActive(true) on an active manager does not
  // refresh the list.
  if (value == Active()) return;
  if (!value) {
    Close();
    return;
  }
  if (!IsWindowsNT()) throw EServiceManagerError("This program only works on Windows NT, 2000 or XP");

  DWORD rights = SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE;
  if (FAllowLocking) rights |= SC_MANAGER_LOCK;
  const std::wstring machine = WideFromUtf8(FMachineName);
  // An empty machine name is passed as a null pointer, which OpenSCManagerW takes as the local
  // machine.
  SC_HANDLE manager = OpenSCManagerW(machine.empty() ? nullptr : machine.c_str(), SERVICES_ACTIVE_DATABASEW, rights);
  if (manager == nullptr) RaiseLastOSError();
  // FManager must be set before RebuildServicesList, which checks Active() and enumerates through
  // this handle.
  FManager = manager;
  try {
    RebuildServicesList();
  } catch (...) {
    Close();  // a manager that could not list its services is not active
    throw;
  }
}

void TServiceManager::RebuildServicesList() {
  if (!Active()) throw EServiceManagerError("BuildServicesList only works when active");
  FServices.clear();
  const auto manager = static_cast<SC_HANDLE>(FManager);

  // First call without a buffer to learn the size. Further calls continue from
  // the resume handle while the manager says more data is waiting (it returns
  // at most 256 KB per call, and services may be added in between).
  DWORD needed = 0;
  DWORD count = 0;
  DWORD resume = 0;
  // A success with a zero-sized buffer means there was nothing to return, so the list stays empty.
  // Any error other than ERROR_MORE_DATA aborts before anything is listed.
  if (EnumServicesStatusW(manager, SERVICE_WIN32, SERVICE_STATE_ALL, nullptr, 0, &needed, &count, &resume))
    return;  // no services at all
  DWORD error = GetLastError();
  if (error != ERROR_MORE_DATA) RaiseOSError(error);

  // Entries collect here and replace FServices only after the last call succeeds, so a failure
  // midway leaves the list empty rather than partial.
  std::vector<std::unique_ptr<TServiceInfo>> services;
  for (;;) {
    // Each pass allocates the size the previous call reported in `needed`, and `resume` carries
    // the position, so entries already read are not returned again.
    auto buffer = AlignedBuffer<ENUM_SERVICE_STATUSW>(needed);
    const auto size = static_cast<DWORD>(buffer.size() * sizeof(ENUM_SERVICE_STATUSW));
    count = 0;
    const BOOL done = EnumServicesStatusW(manager, SERVICE_WIN32, SERVICE_STATE_ALL, buffer.data(), size, &needed,
                                          &count, &resume);
    error = done ? ERROR_SUCCESS : GetLastError();
    if (!done && error != ERROR_MORE_DATA) RaiseOSError(error);
    // The loop also stops at the buffer length, so a count larger than the buffer cannot read past
    // it. The name pointers point into this pass's buffer and are copied before it is freed.
    for (DWORD i = 0; i < count && i < buffer.size(); ++i) {
      const ENUM_SERVICE_STATUSW& entry = buffer[i];
      services.push_back(std::make_unique<TServiceInfo>(*this, Utf8FromWide(entry.lpServiceName),
                                                        Utf8FromWide(entry.lpDisplayName),
                                                        StatusOf(entry.ServiceStatus)));
    }
    if (done) break;
    // For example, if a pass returns no entries while `needed` is no larger than the buffer just
    // offered, a retry would repeat the identical call.
    if (count == 0 && needed <= size) RaiseOSError(ERROR_MORE_DATA);  // no progress: never loop forever
  }
  FServices = std::move(services);
}

// This is a linear scan in list order. An error reading one service's configuration stops the
// search with that error instead of moving on to the next service.
TServiceInfo& TServiceManager::GetBinaryPathByName(const std::string& path) {
  for (auto& service : FServices)
    if (SameTextUpperCase(service->BinaryPath(), path)) return *service;
  throw EServiceManagerError("Service not found");
}

// Compares against the key name, not the display name.
TServiceInfo& TServiceManager::GetServiceByName(const std::string& name) {
  for (auto& service : FServices)
    if (SameTextUpperCase(service->ServiceName(), name)) return *service;
  throw EServiceManagerError("Service not found");
}

// The bounds check turns an out-of-range index into a service-manager error instead of unchecked
// vector access.
TServiceInfo& TServiceManager::GetService(std::size_t index) {
  if (index >= FServices.size()) throw EServiceManagerError("Index out of bounds");
  return *FServices[index];
}

}  // namespace navro::service
