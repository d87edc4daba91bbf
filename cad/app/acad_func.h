#pragma once
// The table commands' operations that the entry points start. Each catches its
// own errors (crash_handler.h); the entry points catch nothing.
//
// Those whose commands are still to come are in acad_func_pending.cpp: they
// log "not implemented" and give their failure result.
#include "platform/cad/mdl_types.h"

class CAcadFunc {
 public:
  // The create command: its start (1, or 0 when it could not start; the
  // caller then starts the default command) and each data point (always 1).
  static int CreateGridora_Start();
  static int CreateGridora_Accept(const DPoint3d* point, int view);
  // Opens the create command's Excel session (create_command.cpp).
  static void CreateGridora_CallBack();
  // The create command's dynamics: the waiting table at the cursor.
  static void CreateGridora_Dynamic(const DPoint3d* point, int view, int drawMode);
  // The edit command's accept of a located table (edit_command.cpp).
  static void EditGridora_Accept(const DPoint3d* point, int view);
  static void EditGridora_CallBack();

  // The update commands: 1, or 0 when they failed (the caller then starts the
  // default command).
  static int UpdateGridora_Start();
  static int UpdateGridora_All();
  // Updates the selected tables; non-zero skips those whose workbook is unchanged.
  static void UpdateGridora_Selected(int skipUnchanged);
  // Turns automatic updating on or off.
  static void TurnAutoUpdate();

  // The link manager and the font map manager.
  static void ManageLink();
  static void ManageFontMap();

  // The about box and the help file.
  static void ShowAbout();
  static void ShowHelp();
};

// The update check dialog, run modally over the host's main window.
void RunUpdateCheckDialog();
// Collects the Excel, host and Windows versions and opens the support mail
// with the shell.
void SendSupportMail();
