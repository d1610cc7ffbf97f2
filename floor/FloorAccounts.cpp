/*
 * Runs the statement and options dialogs modally with a null parent; the last user's name carries
 * over between statements through the settings.
 */
#include "floor/FloorAccounts.h"

#include "services/ClientOptions.h"
#include "services/ClientSettings.h"
#include "services/ClientStatement.h"
#include "services/Globals.h"
#include "services/MsgBox.h"

void RunStatement() {
  CString user, text;
  if (g_pSettings) g_pSettings->GetSetting("Misc", "LastUser", user);
  CClientStatement statement(nullptr);
  if (statement.DoModal(&user, &text) != 1) return;
  CMsgBox box(nullptr);
  box.DoModal(text, CString("Statement for ") + user, 0x30);
  // Any result but 1 has returned above, leaving the stored user unchanged.
  if (g_pSettings) g_pSettings->SetSetting("Misc", "LastUser", user, 0);
}

void RunOptions() {
  CClientOptions options(nullptr);
  options.DoModal();
}
