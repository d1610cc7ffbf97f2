/*
 * Reads a help file whole, picks one topic out of it by context number and shows it in a modal
 * window with an OK button. OpenHelp does the reading and hands finished strings to the dialog,
 * which only lays them out, so a missing file and a missing topic end in the same one-line
 * message.
 */
#include "floor/HelpViewer.h"

#include <cstdio>

#include "floor/FloorLogic.h"
#include "floor/FloorWidgets.h"
#include "platform/base/Files.h"

namespace {

class CHelpDlg : public FloorDialog {
 public:
  CHelpDlg(CWnd* parent, const std::string& title, const std::string& body)
      : FloorDialog(parent, kHelpTextWidth + 36, kHelpTextHeight + 100), body_(body) {
    m_strCaption = title.c_str();
  }
  BOOL OnInitDialog() override {
    text_.m_crText = RGB(255, 255, 255);
    const int w = kHelpTextWidth + 12, h = kHelpTextHeight + 8;
    text_.Create(nullptr, body_.c_str(), WS_CHILD | WS_VISIBLE, CRect(12, 32, 12 + w, 32 + h), this, 100);
    // With w at 696 the middle is 360, half the 720-pixel dialog, so the 120-pixel button spans
    // 300 to 420.
    const int middle = (w + 24) / 2;
    ok_.Create(nullptr, "OK", WS_CHILD | WS_VISIBLE, CRect(middle - 60, h + 44, middle + 60, h + 76), this, IDOK);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDOK) {
      EndDialog(IDOK);
      return TRUE;
    }
    return FloorDialog::OnCommand(wParam, lParam);
  }

 private:
  std::string body_;
  FloorText text_;
  FloorTextButton ok_;
};

}  // namespace

int OpenHelp(CWnd* parent, const char* helpFile, unsigned long context) {
  std::string text, title = "Help", body;
  if (std::FILE* f = helpFile ? platform::base::OpenFile(helpFile, "rb") : nullptr) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  bool found = halvane::ReadHelpTopic(text, context, &title, &body);
  if (!found) body = "There is no help on this topic.";
  CHelpDlg dialog(parent, title, body);
  dialog.DoModal();
  // The result tells whether the topic was found, not how the window was closed.
  return found ? 1 : 0;
}
