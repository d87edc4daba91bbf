#pragma once
// The hyperlink control of the dialog kit: a static text that opens its
// address with the shell when clicked. It keeps the colours it is drawn in
// (unvisited and visited link, background) and the cursor shown over it;
// after a click that the shell took it counts as visited.
#include <string>

#include "platform/dialogs/static_ctrl.h"
#include "platform/win/gdi.h"
#include "platform/win/icons.h"

class CHyperlink : public CStatic {
 public:
  void SetURL(const char* url) { url_ = url ? url : ""; }
  const std::string& GetURL() const { return url_; }
  void SetColours(COLORREF link, COLORREF visited) {
    linkColour_ = link;
    visitedColour_ = visited;
  }
  void SetBackgroundColour(COLORREF background) { background_ = background; }
  void SetLinkCursor(HCURSOR cursor) { cursor_ = cursor; }
  HCURSOR GetLinkCursor() const { return cursor_; }
  // The colour the text is drawn in now.
  COLORREF TextColour() const { return visited_ ? visitedColour_ : linkColour_; }
  COLORREF BackgroundColour() const { return background_; }
  bool Visited() const { return visited_; }

  DECLARE_MESSAGE_MAP()

 private:
  // A click: the address goes to the shell.
  LRESULT OnClick(WPARAM, LPARAM);

  std::string url_;
  COLORREF linkColour_ = 0;
  COLORREF visitedColour_ = 0;
  COLORREF background_ = 0;
  HCURSOR cursor_ = nullptr;
  bool visited_ = false;
};
