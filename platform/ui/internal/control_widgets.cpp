#include "platform/ui/internal/control_widgets.h"

#include "platform/ui/internal/qt_support.h"

namespace {

// '&' marks the next character as the mnemonic; "&&" shows one '&'.
QString WithoutMnemonics(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    else if (text[i] == u'&') continue;
    shown += text[i];
  }
  return shown;
}

}  // namespace

CString EditControl::Text() const { return FromQt(text()); }
void EditControl::SetText(LPCTSTR pszText) { setText(ToQt(pszText)); }

void StaticControl::SetText(LPCTSTR pszText) {
  m_strText = pszText;
  // With a buddy the label draws the mnemonic itself and Alt+key moves the
  // focus to the buddy.
  const QString text = ToQt(pszText);
  setText(m_bNoPrefix || buddy() ? text : WithoutMnemonics(text));
}

void StaticControl::SetMnemonicBuddy(QWidget* pBuddy) {
  setBuddy(pBuddy);
  SetText(m_strText);
}

CString ButtonControl::Text() const { return FromQt(text()); }
void ButtonControl::SetText(LPCTSTR pszText) { setText(ToQt(pszText)); }
