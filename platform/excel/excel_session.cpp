/*
 * Keeps a process-wide table of Excel sessions, oldest first, with the version each new session
 * gets and a book layer that makes each session's book hooks. StartExcelSession creates the
 * process and main window, takes hooks from the layer and adds the session to the table.
 * OpenExcelSession must follow it: it registers the Application in the running object table, arms
 * the last-release handler and starts the add-ins. QuitExcelSession asks about changed books
 * before EndExcelSession tears the session down and drops it from the table, and a machine reset
 * abandons every session without events.
 */
#include "platform/excel/excel_session.h"

#include <algorithm>
#include <cstdlib>

#include "platform/com/running_objects.h"
#include "platform/core/machine.h"
#include "platform/win/msgbox.h"
#include "platform/win/windows.h"

namespace plat {
namespace {

constexpr char kDefaultExcelVersion[] = "12.0";
constexpr char kExcelMainCaption[] = "Microsoft Excel";
constexpr char kSaveQuestion[] = "Do you want to save the changes you made to '%s'?";

// The version is copied into each session at start, so changing it later leaves running sessions
// alone.
struct ExcelState {
  std::string version = kDefaultExcelVersion;
  bool visibleStuck = false;
  std::vector<std::shared_ptr<ExcelSession>> sessions;  // running, oldest first
};

ExcelState& ExcelTable() {
  static ExcelState state;
  return state;
}

// Held outside ExcelState, so replacing the whole state on reset leaves it set.
std::function<ExcelBookHooks(ExcelSession&)>& BookLayer() {
  static std::function<ExcelBookHooks(ExcelSession&)> layer;  // code: kept across resets
  return layer;
}

// The machine that ran these Excels is gone: their add-ins are let go without
// events, and the table's reference on each Application is given back (the
// table forgets its entries without releasing them).
void AbandonSessions() {
  // Moved out first, so the table is already empty while each session is let go.
  auto sessions = std::move(ExcelTable().sessions);
  for (const auto& session : sessions) {
    session->ended = true;
    session->addins.Abandon();
    // When revoking does not return S_OK, the reference the running object table held on the
    // Application is released directly instead.
    if (session->rotCookie && RevokeActiveObject(session->rotCookie, nullptr) != S_OK && session->application)
      session->application->Release();
    session->rotCookie = 0;
  }
}

// Runs during static initialisation, so the reset hook is in place before any session starts.
const bool kExcelSessionRegistered = [] {
  RegisterResetHook([](const MachineOptions&) {
    AbandonSessions();
    ExcelTable() = ExcelState{};
  });
  return true;
}();

// Matches by address; the caller must hold its own pointer, because this may drop the table's last
// one.
void Forget(const ExcelSession& session) {
  auto& list = ExcelTable().sessions;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == &session; }),
             list.end());
}

// Ends an Excel nobody took over once its last client lets go.
void EndWhenUnheld(const std::weak_ptr<ExcelSession>& weak) {
  auto session = weak.lock();
  // A session a user started, or one already ending, is left running.
  if (session && !session->userControl && !session->ending) EndExcelSession(*session);
}

// Asks about each changed book; false when the user cancelled the quit.
bool AskAboutChangedBooks(ExcelSession& session) {
  // With alerts off or no changed-books hook, nothing is asked and the quit goes ahead without
  // saving.
  if (!session.displayAlerts || !session.books.changedBooks) return true;
  for (const ExcelChangedBook& book : session.books.changedBooks()) {
    const int answer = AskToSaveChanges(session, book.name);
    if (answer == IDCANCEL) return false;
    // A failed save cancels the quit like Cancel does; No moves on to the next book.
    if (answer == IDYES && book.save && !book.save()) return false;
  }
  return true;
}

}  // namespace

int AskToSaveChanges(ExcelSession& session, const std::string& bookName) {
  std::string text = kSaveQuestion;
  // The question holds exactly one "%s"; it is replaced by the book's name.
  text.replace(text.find("%s"), 2, bookName);
  return MessageBox(session.mainWindow, text.c_str(), kExcelMainCaption, MB_YESNOCANCEL | MB_ICONWARNING);
}

void ShowExcelAlert(const ExcelSession& session, const std::string& text) {
  MessageBox(session.mainWindow, text.c_str(), kExcelMainCaption, MB_OK | MB_ICONWARNING);
}

// strtod reads only the leading number, so "12.0" gives 12 and text without a number gives 0.
int ExcelSession::MajorVersion() const { return static_cast<int>(std::strtod(version.c_str(), nullptr)); }

std::shared_ptr<ExcelSession> StartExcelSession(bool byUser) {
  auto session = std::make_shared<ExcelSession>();
  session->process = CreateProcess(kExcelImageName);
  session->version = ExcelTable().version;
  session->userControl = byUser;
  // A user's Excel is shown and stays when clients let go; one started otherwise is hidden and
  // ends with its last client.
  session->visible = byUser;
  {
    ProcessScope scope(session->process);
    session->mainWindow = CreateProcWindow(kExcelMainWindowClass, kExcelMainCaption, nullptr,
                                           [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); });
    if (byUser) ShowWindow(session->mainWindow, SW_SHOWNORMAL);
  }
  // Without a layer, books keeps its empty hooks, so changed books and closeAll are skipped later.
  if (BookLayer()) session->books = BookLayer()(*session);
  ExcelTable().sessions.push_back(session);
  return session;
}

void OpenExcelSession(ExcelSession& session, IDispatch* application) {
  ProcessScope scope(session.process);
  session.application = application;
  // The cookie is kept so that ending or abandoning the session can revoke the entry.
  RegisterActiveObject(application, CLSID_ExcelApplication, ACTIVEOBJECT_STRONG, &session.rotCookie);
  // A weak pointer keeps the handler from holding the session alive; weak_from_this needs the
  // session to be owned by a shared_ptr.
  SetLastExternalReleaseHandler(session.process,
                                [weak = session.weak_from_this()] { EndWhenUnheld(weak); });
  // Add-in files are read for this session's version before the add-ins are listed and started, in
  // that order.
  session.addinFiles = ReadAddinFiles(session.version);
  session.addins.List();
  session.addins.StartUp(session);
}

void QuitExcelSession(ExcelSession& session) {
  // Quitting twice, or after the end, does nothing.
  if (session.ending || session.ended) return;
  ProcessScope scope(session.process);
  if (AskAboutChangedBooks(session)) EndExcelSession(session);
}

void EndExcelSession(ExcelSession& session) {
  if (session.ending || session.ended) return;
  const auto keep = session.shared_from_this();  // the list lets go of it below
  // Set before add-ins and hooks run, so a Quit or End they call returns at once.
  session.ending = true;
  {
    ProcessScope scope(session.process);
    session.addins.ShutDown();
    if (session.books.closeAll) session.books.closeAll();
  }
  // Cleared before the process ends, so releases made during teardown cannot end it again.
  SetLastExternalReleaseHandler(session.process, {});
  session.ended = true;
  Forget(session);
  EndProcess(session.process);
  // The cookie is zeroed before revoking, so anything the release runs sees no registration left.
  const DWORD cookie = session.rotCookie;
  session.rotCookie = 0;
  if (cookie) RevokeActiveObject(cookie, nullptr);  // may let go of the Application's last reference
}

std::shared_ptr<ExcelSession> FindExcelSession(ProcessId process) {
  for (const auto& session : ExcelTable().sessions)
    if (session->process == process) return session;
  return nullptr;
}

bool ExcelVisibleStuck() { return ExcelTable().visibleStuck; }

void SetExcelBookLayer(std::function<ExcelBookHooks(ExcelSession&)> make) { BookLayer() = std::move(make); }

void SetExcelVersion(const std::string& version) { ExcelTable().version = version; }

std::string ExcelVersion() { return ExcelTable().version; }

void SetExcelVisibleStuck(bool stuck) { ExcelTable().visibleStuck = stuck; }

void EndRunningExcels() {
  const auto sessions = ExcelTable().sessions;  // EndExcelSession takes each off the list
  for (const auto& session : sessions) EndExcelSession(*session);
}

std::vector<ProcessId> RunningExcelProcesses() {
  std::vector<ProcessId> processes;
  for (const auto& session : ExcelTable().sessions)
    if (ProcessExists(session->process)) processes.push_back(session->process);
  return processes;
}

// False when no session runs in that process; otherwise the given hooks replace whatever the layer
// gave.
bool SetExcelBookHooks(ProcessId excel, ExcelBookHooks hooks) {
  auto session = FindExcelSession(excel);
  if (!session) return false;
  session->books = std::move(hooks);
  return true;
}

}  // namespace plat
