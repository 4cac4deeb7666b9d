// The server under the Windows service control manager.
//
// Command line (switches start with "/" or "-", any case):
//   /install [name [display name]]  registers this executable as a service in its own process,
//                                   started automatically; without a name, the names given by
//                                   the caller are used.
//   /uninstall [name]               deletes the service registration.
//   anything else                   runs as a service when started by the service control
//                                   manager, otherwise as a console process until Ctrl+C.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Platform/Service/ServiceHost.h"
#include "Platform/Service/WindowsApi.h"
#include "Platform/Service/WindowsServiceManager.h"

#include <shellapi.h>

namespace navro::service {
namespace {
using win::ScHandle;
using win::SystemErrorMessage;
using win::Utf8FromWide;
using win::WideFromUtf8;

// What the service control manager is told to allow for starting, and for
// stopping (which waits for the requests in flight).
constexpr DWORD kStartWaitHint = 30000;
constexpr DWORD kStopWaitHint = 30000;

// State of the one service this process runs. It lives as long as the
// process, so a control or console handler that fires late never sees a
// freed object.
struct ServiceRun {
  std::wstring name;
  const ServiceCallbacks* callbacks = nullptr;
  SERVICE_STATUS_HANDLE statusHandle = nullptr;
  SERVICE_STATUS status{};
  SRWLOCK lock = SRWLOCK_INIT;  // guards status: the control handler and ServiceMain both report
  HANDLE stopRequested = nullptr;  // manual-reset: set by the control or console handler
  HANDLE stopFinished = nullptr;   // manual-reset: set once callbacks.stop has returned
  int exitCode = 0;
};
ServiceRun g_run;

// Writes a line to stdout or stderr: as UTF-16 on a console, so names with
// accents show right whatever its code page, as UTF-8 when redirected.
void PrintLine(bool error, const std::string& text) {
  HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    const std::wstring wide = WideFromUtf8(text + "\n");
    DWORD written = 0;
    WriteConsoleW(handle, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  FILE* stream = error ? stderr : stdout;
  std::fputs(text.c_str(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

// Runs a start or stop callback; an exception counts as failure. A missing
// callback has nothing to do and succeeds.
bool CallSafely(const std::function<bool()>& callback, const char* what) {
  if (!callback) return true;
  try {
    return callback();
  } catch (const std::exception& e) {
    PrintLine(true, std::string("Service ") + what + " failed: " + e.what());
  } catch (...) {
    PrintLine(true, std::string("Service ") + what + " failed.");
  }
  return false;
}

// ------------------------------------------------------------------ service mode

void ReportLocked(ServiceRun& run, DWORD state, DWORD win32ExitCode, DWORD waitHint) {
  const bool pending = state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING;
  run.status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  run.status.dwCurrentState = state;
  run.status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
  run.status.dwWin32ExitCode = win32ExitCode;
  run.status.dwServiceSpecificExitCode = win32ExitCode == ERROR_SERVICE_SPECIFIC_ERROR ? 1 : 0;
  run.status.dwCheckPoint = pending ? run.status.dwCheckPoint + 1 : 0;
  run.status.dwWaitHint = waitHint;
  SetServiceStatus(run.statusHandle, &run.status);
}

void Report(ServiceRun& run, DWORD state, DWORD win32ExitCode = NO_ERROR, DWORD waitHint = 0) {
  AcquireSRWLockExclusive(&run.lock);
  ReportLocked(run, state, win32ExitCode, waitHint);
  ReleaseSRWLockExclusive(&run.lock);
}

// Stop or shutdown: reports the stop as pending (once, and never after the
// service reported stopped) and wakes ServiceMain, which runs callbacks.stop.
// The handler itself returns at once, as the manager requires.
DWORD WINAPI ControlHandler(DWORD control, DWORD /*eventType*/, LPVOID /*eventData*/, LPVOID context) {
  auto& run = *static_cast<ServiceRun*>(context);
  switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
      AcquireSRWLockExclusive(&run.lock);
      if (run.status.dwCurrentState == SERVICE_RUNNING) ReportLocked(run, SERVICE_STOP_PENDING, NO_ERROR, kStopWaitHint);
      ReleaseSRWLockExclusive(&run.lock);
      SetEvent(run.stopRequested);
      return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
      return NO_ERROR;
    default:
      return ERROR_CALL_NOT_IMPLEMENTED;
  }
}

void WINAPI ServiceMain(DWORD argc, LPWSTR* argv) {
  ServiceRun& run = g_run;
  // The manager passes the registered name first; it is the one to register under.
  const wchar_t* name = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : run.name.c_str();
  run.statusHandle = RegisterServiceCtrlHandlerExW(name, ControlHandler, &run);
  if (run.statusHandle == nullptr) {
    run.exitCode = 1;
    return;
  }

  Report(run, SERVICE_START_PENDING, NO_ERROR, kStartWaitHint);
  if (!CallSafely(run.callbacks->start, "start")) {
    run.exitCode = 1;
    Report(run, SERVICE_STOPPED, ERROR_SERVICE_SPECIFIC_ERROR);
    return;
  }
  Report(run, SERVICE_RUNNING);

  WaitForSingleObject(run.stopRequested, INFINITE);
  const bool stopped = CallSafely(run.callbacks->stop, "stop");
  run.exitCode = stopped ? 0 : 1;
  SetEvent(run.stopFinished);
  Report(run, SERVICE_STOPPED, stopped ? NO_ERROR : ERROR_SERVICE_SPECIFIC_ERROR);
}

// ------------------------------------------------------------------ console mode

BOOL WINAPI ConsoleHandler(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      SetEvent(g_run.stopRequested);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The process ends as soon as this returns: let the stop finish first
      // (the system still ends it after its own time limit).
      SetEvent(g_run.stopRequested);
      WaitForSingleObject(g_run.stopFinished, kStopWaitHint);
      return TRUE;
    default:
      return FALSE;
  }
}

// The same start and stop as under the manager, for development: runs until
// Ctrl+C, Ctrl+Break or the console closes.
int RunConsole(ServiceRun& run, const std::string& displayName) {
  if (!SetConsoleCtrlHandler(ConsoleHandler, TRUE)) {
    PrintLine(true, SystemErrorMessage(GetLastError()));
    return 1;
  }
  int result = 1;
  if (CallSafely(run.callbacks->start, "start")) {
    PrintLine(false, displayName + " is running as a console process. Press Ctrl+C to stop.");
    WaitForSingleObject(run.stopRequested, INFINITE);
    result = CallSafely(run.callbacks->stop, "stop") ? 0 : 1;
  } else {
    PrintLine(true, displayName + " could not start.");
  }
  SetEvent(run.stopFinished);
  SetConsoleCtrlHandler(ConsoleHandler, FALSE);
  return result;
}

// ------------------------------------------------------------------ installation

// The command line as UTF-8. main's argv is in the ANSI code page, which
// cannot hold every name, so the process's UTF-16 command line is read when it
// is the one the caller passed.
std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args;
  int count = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    if (count == argc)
      for (int i = 0; i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
  }
  if (args.empty() && argv != nullptr) {
    for (int i = 0; i < argc; ++i) {
      const char* arg = argv[i] != nullptr ? argv[i] : "";
      const int size = MultiByteToWideChar(CP_ACP, 0, arg, -1, nullptr, 0);
      std::wstring text(size > 0 ? static_cast<std::size_t>(size) : 1, L'\0');
      if (size > 0) MultiByteToWideChar(CP_ACP, 0, arg, -1, text.data(), size);
      args.push_back(Utf8FromWide(text.c_str()));
    }
  }
  return args;
}

bool IsSwitch(const std::string& argument, const char* name) {
  if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) return false;
  return CompareStringOrdinal(WideFromUtf8(argument.substr(1)).c_str(), -1, WideFromUtf8(name).c_str(), -1, TRUE) ==
         CSTR_EQUAL;
}

int PrintFailure(const std::string& what, DWORD error) {
  PrintLine(true, what + ": " + SystemErrorMessage(error));
  return 1;
}

int Install(const std::string& serviceName, const std::string& displayName) {
  const std::wstring executable = win::ExecutablePathW();
  if (executable.empty()) return PrintFailure("Could not find the executable's path", GetLastError());
  // A path with spaces is registered between quotes: unquoted, the manager
  // would try to start a program found at each space. Without spaces it is
  // registered bare, as the running executable's path, so the service can
  // find its own registration (TakeServiceNameFromManager).
  const std::wstring command =
      executable.find(L' ') == std::wstring::npos ? executable : L"\"" + executable + L"\"";

  ScHandle manager(OpenSCManagerW(nullptr, SERVICES_ACTIVE_DATABASEW, SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE));
  if (!manager) return PrintFailure("Could not open the service control manager", GetLastError());
  ScHandle service(CreateServiceW(manager.Get(), WideFromUtf8(serviceName).c_str(), WideFromUtf8(displayName).c_str(),
                                  SERVICE_QUERY_STATUS, SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START,
                                  SERVICE_ERROR_NORMAL, command.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
  if (!service) return PrintFailure("Could not install the service \"" + serviceName + "\"", GetLastError());
  PrintLine(false, "Service \"" + serviceName + "\" (" + displayName + ") installed.");
  return 0;
}

int Uninstall(const std::string& serviceName) {
  ScHandle manager(OpenSCManagerW(nullptr, SERVICES_ACTIVE_DATABASEW, SC_MANAGER_CONNECT));
  if (!manager) return PrintFailure("Could not open the service control manager", GetLastError());
  ScHandle service(OpenServiceW(manager.Get(), WideFromUtf8(serviceName).c_str(), DELETE));
  if (!service) return PrintFailure("Could not open the service \"" + serviceName + "\"", GetLastError());
  if (!DeleteService(service.Get()))
    return PrintFailure("Could not uninstall the service \"" + serviceName + "\"", GetLastError());
  // A running service is removed by the manager once it has stopped.
  PrintLine(false, "Service \"" + serviceName + "\" uninstalled.");
  return 0;
}

}  // namespace

int RunService(const std::string& serviceName, const std::string& displayName, const ServiceCallbacks& callbacks,
               int argc, char** argv) {
  const std::vector<std::string> args = Arguments(argc, argv);
  const std::string command = args.size() > 1 ? args[1] : std::string();
  if (IsSwitch(command, "install")) {
    const std::string name = args.size() > 2 ? args[2] : serviceName;
    const std::string display = args.size() > 3 ? args[3] : (args.size() > 2 ? name : displayName);
    return Install(name, display);
  }
  if (IsSwitch(command, "uninstall")) return Uninstall(args.size() > 2 ? args[2] : serviceName);

  ServiceRun& run = g_run;
  run.name = WideFromUtf8(serviceName);
  run.callbacks = &callbacks;
  run.stopRequested = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  run.stopFinished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (run.stopRequested == nullptr || run.stopFinished == nullptr)
    return PrintFailure("Could not create the stop events", GetLastError());

  SERVICE_TABLE_ENTRYW table[] = {{run.name.data(), ServiceMain}, {nullptr, nullptr}};
  if (StartServiceCtrlDispatcherW(table)) return run.exitCode;
  const DWORD error = GetLastError();
  // Not started by the service control manager: run in this console.
  if (error == ERROR_FAILED_SERVICE_CONTROLLER_CONNECT) return RunConsole(run, displayName);
  return PrintFailure("Could not connect to the service control manager", error);
}

bool TakeServiceNameFromManager(std::string& serviceName, std::string& displayName) {
  try {
    const std::wstring executable = win::ExecutablePathW();
    if (executable.empty()) return false;
    TServiceManager manager;
    manager.SetActive(true);
    const TServiceInfo& service = manager.GetBinaryPathByName(Utf8FromWide(executable));
    std::string name = service.ServiceName();
    std::string display = service.DisplayName();
    serviceName.swap(name);
    displayName.swap(display);
    return true;
  } catch (...) {
    return false;  // any failure leaves the names as they were
  }
}

}  // namespace navro::service
