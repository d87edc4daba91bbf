/*
 * Shows message boxes by asking the current user driver for an answer. Each box is recorded, with
 * its answer, in one program-wide log that a machine reset empties. An answer that is not a button
 * of the box's type is replaced by that type's default answer before it is logged and returned.
 */
#include "platform/win/msgbox.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/machine.h"

namespace {

constexpr const char* kDefaultCaption = "Error";

std::vector<plat::MessageBoxRecord>& Log() {
  static std::vector<plat::MessageBoxRecord> log;
  return log;
}

std::string& AppName() {
  // Computed once, on first use: the executable's file name without extension, e.g.
  // "/opt/tools/viewer.bin" gives "viewer". It is empty when the link cannot be read.
  static std::string name = [] {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).stem().string();
  }();
  return name;
}

const bool msgboxRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Log().clear(); });
  return true;
}();

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  plat::MessageBoxRecord box;
  box.owner = owner;
  box.text = text ? text : "";
  box.caption = caption ? caption : kDefaultCaption;
  box.type = type;
  int answer = plat::CurrentUserDriver().AnswerMessageBox(box);
  if (!plat::IsMessageBoxButton(type, answer)) {
    // A script that presses a button the box does not have is a broken script.
    std::fprintf(stderr, "gridora platform: answer %d is not a button of the box \"%s\"; pressing the default\n",
                 answer, box.text.c_str());
    answer = plat::DefaultMessageBoxAnswer(type);
  }
  box.answer = answer;
  Log().push_back(std::move(box));
  return answer;
}

int AfxMessageBox(const char* text, UINT type, UINT) {
  return MessageBox(nullptr, text, AppName().c_str(), type);
}

namespace plat {

const std::vector<MessageBoxRecord>& MessageBoxes() { return Log(); }

void ClearMessageBoxes() { Log().clear(); }

void SetAfxAppName(const char* name) { AppName() = name ? name : ""; }

}  // namespace plat
