/*
 * Turns a dialog template into Qt widgets: each item's class name, compared without regard to
 * case, picks the widget, and a class not listed gets a blank control. Positions and sizes are in
 * dialog units, which DialogUnitsOf derives from the font's letter widths and height and
 * DialogUnits scales to pixels. CreateControls sets focus, visibility and enabled state from each
 * item's style and registers the items with the window in template order. It then gives each
 * mnemonic text the next focusable control as its buddy.
 */
#include "platform/ui/internal/dialog_template.h"

#include <QApplication>
#include <QFontMetrics>
#include <limits>

#include "platform/ui/internal/control_widgets.h"
#include "platform/ui/internal/dialog_window.h"
#include "platform/ui/internal/icon_object.h"
#include "platform/ui/internal/list_view_widget.h"
#include "platform/ui/internal/qt_support.h"
#include "platform/ui/messages.h"
#include "platform/ui/paint.h"

namespace {

// a * b / c, rounded half away from zero.
int MulDiv(int a, int b, int c) {
  // Widened to 64 bits so the product cannot overflow; for example 10 * 7 / 4 is 70 + 2 = 72, then
  // / 4 = 18, and -70 / 4 rounds to -18.
  long long n = static_cast<long long>(a) * b;
  return static_cast<int>((n >= 0 ? n + c / 2 : n - c / 2) / c);
}

enum : DWORD {
  kButtonTypeMask = 0x000F,
  kStaticTypeMask = 0x001F,
  SS_CENTER = 0x0001,
  SS_RIGHT = 0x0002,
  SS_LEFTNOWORDWRAP = 0x000C,
};

// A null class never matches, and "BUTTON" matches "Button".
bool IsClass(const DlgItemTemplate& item, const char* pszClass) {
  return item.pszClass && QString::fromLatin1(item.pszClass).compare(QLatin1String(pszClass), Qt::CaseInsensitive) == 0;
}

QWidget* CreateButton(DialogWindow* pWindow, const DlgItemTemplate& item) {
  auto* pButton = new ButtonControl(pWindow->Client());
  pButton->SetText(item.pszText);
  // The window decides what Enter does (see DialogWindow::keyPressEvent);
  // the default button only looks the part.
  pButton->setAutoDefault(false);
  pButton->setDefault((item.dwStyle & kButtonTypeMask) == BS_DEFPUSHBUTTON);
  const int nId = item.nId;
  // Each click sends WM_COMMAND with the id in the low word, BN_CLICKED in the high word and the
  // button as lParam.
  QObject::connect(pButton, &QPushButton::clicked, pWindow, [pWindow, pButton, nId]() {
    pWindow->Send(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(pButton));
  });
  return pButton;
}

QWidget* CreateStatic(DialogWindow* pWindow, const DlgItemTemplate& item) {
  auto* pLabel = new StaticControl(pWindow->Client(), (item.dwStyle & SS_NOPREFIX) != 0);
  // Statics never take focus, so CreateControls keeps them at NoFocus and never picks one as a
  // buddy.
  pLabel->setFocusPolicy(Qt::NoFocus);
  // An icon static returns before any text is set; its non-null pixmap later keeps it from getting
  // a buddy.
  if ((item.dwStyle & kStaticTypeMask) == SS_ICON) {
    const int cx = GetSystemMetrics(SM_CXICON);
    pLabel->setPixmap(IconPixmap(AfxLoadIconGroup(item.nImageId), cx, pLabel->devicePixelRatioF()));
    return pLabel;
  }
  pLabel->setTextFormat(Qt::PlainText);
  const DWORD nType = item.dwStyle & kStaticTypeMask;
  Qt::Alignment horizontal = nType == SS_CENTER ? Qt::AlignHCenter : nType == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  pLabel->setAlignment(horizontal | Qt::AlignTop);
  pLabel->setWordWrap(nType != SS_LEFTNOWORDWRAP);
  pLabel->SetText(item.pszText);
  return pLabel;
}

QWidget* CreateEdit(DialogWindow* pWindow, const DlgItemTemplate& item) {
  auto* pEdit = new EditControl(pWindow->Client());
  pEdit->setFrame((item.dwStyle & WS_BORDER) != 0);
  pEdit->setMaxLength(std::numeric_limits<int>::max());  // no limit of its own
  pEdit->SetText(item.pszText);
  return pEdit;
}

QWidget* CreateControl(DialogWindow* pWindow, const DlgItemTemplate& item) {
  if (IsClass(item, "Button")) return CreateButton(pWindow, item);
  if (IsClass(item, "Static")) return CreateStatic(pWindow, item);
  if (IsClass(item, "Edit")) return CreateEdit(pWindow, item);
  if (IsClass(item, "SysListView32")) {
    QWidget* pList = CreateListViewWidget(pWindow->Client(), item.dwStyle);
    // A list view shows no text of its own: its text names it for screen readers.
    if (item.pszText) pList->setAccessibleName(ToQt(item.pszText));
    return pList;
  }
  // Any other class gets a blank widget that only keeps its text.
  return new PlainControl(pWindow->Client());
}

}  // namespace

int DialogUnits::X(int du) const { return MulDiv(du, nBaseX, 4); }
int DialogUnits::Y(int du) const { return MulDiv(du, nBaseY, 8); }

QFont DialogFont(const DlgTemplate& dlgTemplate) {
  if ((dlgTemplate.dwStyle & DS_SETFONT) == 0 || dlgTemplate.pszFont == nullptr) return QApplication::font();
  return QFont(ToQt(dlgTemplate.pszFont), dlgTemplate.nPointSize);
}

DialogUnits DialogUnitsOf(const QFont& font) {
  QFontMetrics metrics(font);
  const int cxAlphabet = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // For example, an alphabet 364 pixels wide gives 364 / 26 = 14, then (14 + 1) / 2 = 7.
  return DialogUnits{(cxAlphabet / 26 + 1) / 2, metrics.height()};
}

void CreateControls(DialogWindow* pWindow, const DialogUnits& units) {
  const DlgTemplate& dlgTemplate = pWindow->Template();
  for (int i = 0; i < dlgTemplate.nItems; ++i) {
    const DlgItemTemplate& item = dlgTemplate.pItems[i];
    QWidget* pWidget = CreateControl(pWindow, item);
    pWidget->setGeometry(units.X(item.x), units.Y(item.y), units.X(item.cx), units.Y(item.cy));
    if (IsClass(item, "Static") && (item.dwStyle & kStaticTypeMask) == SS_ICON) {
      pWidget->resize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));  // an icon sizes its control
    }
    // Only widgets that take focus are changed: without WS_TABSTOP they take clicks, but Tab skips
    // them.
    if (pWidget->focusPolicy() != Qt::NoFocus) {
      pWidget->setFocusPolicy((item.dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if ((item.dwStyle & WS_VISIBLE) == 0) pWidget->hide();
    if (item.dwStyle & WS_DISABLED) pWidget->setEnabled(false);
    // Button items whose type bits are at most BS_DEFPUSHBUTTON count as push buttons, which the
    // window's Enter handling looks through.
    pWindow->AddItem({item.nId, pWidget, item.dwStyle, IsClass(item, "Button") && (item.dwStyle & kButtonTypeMask) <= BS_DEFPUSHBUTTON});
  }
  // A static text's mnemonic moves the focus to the next control that takes it.
  const auto& items = pWindow->Items();
  // Runs once every item has been added, since a label's buddy is a later item.
  for (size_t i = 0; i < items.size(); ++i) {
    auto* pLabel = dynamic_cast<StaticControl*>(items[i].pWidget);
    if (pLabel == nullptr || (items[i].dwStyle & SS_NOPREFIX) || pLabel->pixmap().isNull() == false) continue;
    for (size_t j = i + 1; j < items.size(); ++j) {
      // The first later control that takes Tab; when there is none, the label keeps no buddy.
      if (items[j].pWidget->focusPolicy() & Qt::TabFocus) {
        pLabel->SetMnemonicBuddy(items[j].pWidget);
        break;
      }
    }
  }
}
