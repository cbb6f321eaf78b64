// The widgets of a dialog's controls (inside platform/ui only): each kind is
// a Qt widget that answers for its CWnd through WindowSite.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/cstring.h"
#include "platform/ui/internal/window_site.h"

// An "Edit" control: one line of text.
class EditControl final : public QLineEdit, public WindowSite {
 public:
  explicit EditControl(QWidget* pParent) : QLineEdit(pParent) {}
  CString Text() const override;
  void SetText(LPCTSTR pszText) override;
  QWidget* ClientArea() override { return this; }
};

// A "Static" control: a text, or an icon. A text's '&' marks the next
// character as its mnemonic ("&&" shows one '&') unless bNoPrefix; the text
// reads back as it was given.
class StaticControl final : public QLabel, public WindowSite {
 public:
  StaticControl(QWidget* pParent, bool bNoPrefix) : QLabel(pParent), m_bNoPrefix(bNoPrefix) {}
  CString Text() const override { return m_strText; }
  void SetText(LPCTSTR pszText) override;
  QWidget* ClientArea() override { return this; }
  // Alt+mnemonic moves the focus to pBuddy, the next control that takes it.
  void SetMnemonicBuddy(QWidget* pBuddy);

 private:
  CString m_strText;
  bool m_bNoPrefix;
};

// A "Button" control: a push button.
class ButtonControl final : public QPushButton, public WindowSite {
 public:
  explicit ButtonControl(QWidget* pParent) : QPushButton(pParent) {}
  CString Text() const override;
  void SetText(LPCTSTR pszText) override;
  QWidget* ClientArea() override { return this; }
};

// A control of a class the window layer does not know: a blank area.
class PlainControl final : public QWidget, public WindowSite {
 public:
  explicit PlainControl(QWidget* pParent) : QWidget(pParent) {}
  CString Text() const override { return m_strText; }
  void SetText(LPCTSTR pszText) override { m_strText = pszText; }
  QWidget* ClientArea() override { return this; }

 private:
  CString m_strText;
};
