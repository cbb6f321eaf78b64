// Dialogs made from templates, run for real: the modal run and its ways to
// end, data exchange, placement, sizes, menus, the system menu, the Help
// key, drops, painting and icons.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include "platform/ui/file_dialog.h"
#include "platform/ui/internal/icon_object.h"
#include "tests/ui_fixture.h"

namespace {

using namespace uifix;
using uitest::Key;

CWinApp g_app;

class DialogTest : public UiTest {
 protected:
  void TearDown() override {
    g_app.m_pMainWnd = nullptr;
    UiTest::TearDown();
  }
  // A main window, up modeless and made the application's main window.
  void OpenMain() {
    ASSERT_TRUE(m_main.Create(IDD_MAIN));
    g_app.m_pMainWnd = &m_main;
    uitest::ProcessEvents();
  }
  CMainDlg m_main;
};

TEST_F(DialogTest, PromptEndsByEachWay) {
  struct Case {
    const char* pszName;
    std::function<void()> fnEnd;
    INT_PTR nResult;
  };
  const Case cases[] = {
      {"Enter in the edit field", [] { uitest::PressKey(Key::Enter); }, IDOK},
      {"OK button", [] { uitest::ClickButton("OK"); }, IDOK},
      {"Enter on the focused Cancel", [] { uitest::PressKey(Key::Tab, uitest::Shift); uitest::PressKey(Key::Enter); }, IDCANCEL},
      {"Esc", [] { uitest::PressKey(Key::Escape); }, IDCANCEL},
      {"Cancel button", [] { uitest::ClickButton("Cancel"); }, IDCANCEL},
      {"close box", [] { uitest::CloseModal(); }, IDCANCEL},
      {"Alt+F4", [] { uitest::PressKey(Key::F4, uitest::Alt); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    CAskDlg dlg;
    dlg.m_strValue = "10";
    dlg.m_strPrompt = "How many?";
    uitest::WhenModal([&] {
      uitest::TypeText("25");
      c.fnEnd();
    });
    EXPECT_EQ(dlg.DoModal(), c.nResult) << c.pszName;
    // Only OK reads the controls back.
    EXPECT_EQ(dlg.m_strValue, c.nResult == IDOK ? "25" : "10") << c.pszName;
    EXPECT_EQ(dlg.m_nExchangesIn, c.nResult == IDOK ? 1 : 0) << c.pszName;
    EXPECT_EQ(dlg.m_strPrompt, "How many?") << c.pszName;
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_editValue.m_hWnd, nullptr) << "the control went with the window";
  }
}

TEST_F(DialogTest, PromptShowsItsValuesWithTheEditFieldSelected) {
  CAskDlg dlg;
  dlg.m_strValue = "10";
  dlg.m_strPrompt = "A & B?";
  uitest::FocusText focus;
  CString strPrompt, strCaption;
  uitest::WhenModal([&] {
    focus = uitest::ModalFocusText();
    dlg.GetDlgItem(IDC_TEXT)->GetWindowText(strPrompt);
    dlg.GetWindowText(strCaption);
    uitest::PressKey(Key::Escape);
  });
  dlg.DoModal();
  EXPECT_TRUE(focus.bEdit);
  EXPECT_EQ(focus.text, "10");
  EXPECT_TRUE(focus.bAllSelected);
  EXPECT_EQ(strPrompt, "A & B?");
  EXPECT_EQ(strCaption, "Ask");
}

TEST_F(DialogTest, MainWindowLikeDialogWithoutDefaultButtonEndsOnEnterAndEsc) {
  struct Case {
    std::function<void()> fnEnd;
    INT_PTR nResult;
  };
  const Case cases[] = {
      {[] { uitest::PressKey(Key::Enter); }, IDOK},
      {[] { uitest::PressKey(Key::Escape); }, IDCANCEL},
      {[] { uitest::CloseModal(); }, IDCANCEL},
      {[] {
         uitest::PressKey(Key::Space, uitest::Alt);
         uitest::ChoosePopupItem("&Close\tAlt+F4");
       },
       IDCANCEL},
  };
  for (const Case& c : cases) {
    CMainDlg dlg;
    uitest::WhenModal(c.fnEnd);
    EXPECT_EQ(dlg.DoModal(), c.nResult);
  }
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheDialogIsUp) {
  OpenMain();
  BOOL bEnabledDuring = TRUE;
  bool bClosedOwner = false;
  uitest::WhenModal([&] {
    bEnabledDuring = m_main.IsWindowEnabled();
    // Neither the owner's close box nor its menu reach it now.
    uitest::ProcessEvents();
    m_main.m_hWnd->close();
    bClosedOwner = !m_main.IsWindowVisible();
    EXPECT_FALSE(uitest::ActivateMenuItem(&m_main, IDM_OPEN));
    uitest::PressKey(Key::Escape);
  });
  CAskDlg dlg;
  dlg.DoModal();
  EXPECT_FALSE(bEnabledDuring);
  EXPECT_FALSE(bClosedOwner);
  EXPECT_EQ(m_main.m_nOpened, 0);
  EXPECT_TRUE(m_main.IsWindowEnabled());
}

// Whatever modal window ends, its owner is active again with the keyboard
// focus where it was: where no window manager hands out the focus, keys
// would go nowhere otherwise.
TEST_F(DialogTest, OwnerIsActiveWithItsFocusWhenAModalWindowEnds) {
  OpenMain();
  QWidget* pList = m_main.GetDlgItem(IDC_LIST)->m_hWnd;
  ASSERT_EQ(QApplication::focusWidget(), pList);
  struct Case {
    const char* pszWhat;
    std::function<void()> fnRun;
  };
  const Case cases[] = {
      {"message box", [] { AfxMessageBox("Text Not Found"); }},
      {"file dialog", [] { CFileDialog(TRUE).DoModal(); }},
      {"dialog", [] { CAskDlg().DoModal(); }},
  };
  for (const Case& c : cases) {
    uitest::WhenModal([] { uitest::PressKey(Key::Escape); });
    c.fnRun();
    uitest::ProcessEvents();
    EXPECT_TRUE(m_main.m_hWnd->isActiveWindow()) << c.pszWhat;
    EXPECT_EQ(QApplication::focusWidget(), pList) << c.pszWhat;
  }
}

TEST_F(DialogTest, MainWindowIsCentredOnTheWorkArea) {
  const uitest::Rect area = uitest::WorkArea();
  CMainDlg dlg;
  uitest::Rect frame{};
  uitest::WhenModal([&] {
    frame = uitest::ModalGeometry();
    uitest::PressKey(Key::Escape);
  });
  dlg.DoModal();
  EXPECT_EQ(frame.x, (area.x + area.x + area.cx) / 2 - frame.cx / 2);
  EXPECT_EQ(frame.y, (area.y + area.y + area.cy) / 2 - frame.cy / 2);
}

TEST_F(DialogTest, DialogIsCentredOverItsOwnerAndKeptInsideTheWorkArea) {
  OpenMain();
  const uitest::Rect area = uitest::WorkArea();
  const uitest::Rect owner = uitest::WindowGeometry(&m_main);
  struct Case {
    int x, y;  // where the owner's frame goes
    const char* pszWhere;
  };
  const Case cases[] = {
      {area.x + 50, area.y + 60, "inside"},
      {area.x + area.cx - owner.cx / 4, area.y + 10, "sticking out at the right"},
      {area.x - owner.cx / 2 - 40, area.y + area.cy - owner.cy / 3, "off the left and bottom"},
  };
  for (const Case& c : cases) {
    uitest::MoveWindowTo(&m_main, c.x, c.y);
    const uitest::Rect over = uitest::WindowGeometry(&m_main);
    uitest::Rect frame{};
    uitest::WhenModal([&] {
      frame = uitest::ModalGeometry();
      uitest::PressKey(Key::Escape);
    });
    CAskDlg dlg;
    dlg.DoModal();
    int x = (over.x + over.x + over.cx) / 2 - frame.cx / 2;
    int y = (over.y + over.y + over.cy) / 2 - frame.cy / 2;
    x = std::max(area.x, std::min(x, area.x + area.cx - frame.cx));
    y = std::max(area.y, std::min(y, area.y + area.cy - frame.cy));
    EXPECT_EQ(frame.x, x) << c.pszWhere;
    EXPECT_EQ(frame.y, y) << c.pszWhere;
  }
}

TEST_F(DialogTest, SizeIsReportedFromCreationOnIncludingMinimiseAndRestore) {
  OpenMain();
  ASSERT_FALSE(m_main.m_sizes.empty());
  EXPECT_FALSE(m_main.m_sizes.front().bInitialized) << "creation reports its size before initialisation";
  CRect client;
  m_main.GetClientRect(&client);
  EXPECT_EQ(m_main.m_sizes.back().nType, SIZE_RESTORED);
  EXPECT_EQ(m_main.m_sizes.back().cx, client.Width());
  EXPECT_EQ(m_main.m_sizes.back().cy, client.Height());
  // The client area lies below the menu bar.
  const int cyMenuBar = m_main.m_hWnd->findChild<QMenuBar*>()->height();
  EXPECT_GT(cyMenuBar, 0);
  EXPECT_EQ(m_main.m_hWnd->height(), client.Height() + cyMenuBar);

  uitest::ResizeWindow(&m_main, 500, 300);
  EXPECT_EQ(m_main.m_sizes.back().cx, 500);
  EXPECT_EQ(m_main.m_sizes.back().cy, 300 - cyMenuBar);

  m_main.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  uitest::ProcessEvents();
  EXPECT_TRUE(m_main.IsIconic());
  EXPECT_EQ(m_main.m_sizes.back().nType, SIZE_MINIMIZED);
  EXPECT_EQ(m_main.m_sizes.back().cx, 0);
  EXPECT_EQ(m_main.m_sizes.back().cy, 0);

  m_main.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  uitest::ProcessEvents();
  EXPECT_FALSE(m_main.IsIconic());
  EXPECT_EQ(m_main.m_sizes.back().nType, SIZE_RESTORED);
  EXPECT_EQ(m_main.m_sizes.back().cx, 500);
  EXPECT_EQ(m_main.m_sizes.back().cy, 300 - cyMenuBar);

  m_main.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
  uitest::ProcessEvents();
  EXPECT_TRUE(m_main.m_hWnd->isMaximized());
  EXPECT_EQ(m_main.m_sizes.back().nType, SIZE_MAXIMIZED);
}

TEST_F(DialogTest, MenuItemsAreGrayedAndEnabledByCommand) {
  OpenMain();
  CMenu* pMenu = m_main.GetMenu();
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(pMenu->EnableMenuItem(IDM_EXPORT_ALL, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
  EXPECT_TRUE(pMenu->GetMenuState(IDM_EXPORT_ALL, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(pMenu->EnableMenuItem(IDM_EXPORT_ALL, MF_BYCOMMAND | MF_ENABLED), static_cast<UINT>(MF_GRAYED));
  EXPECT_FALSE(pMenu->GetMenuState(IDM_EXPORT_ALL, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(pMenu->EnableMenuItem(12345, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(-1));

  pMenu->EnableMenuItem(IDM_OPEN, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_FALSE(uitest::ActivateMenuItem(&m_main, IDM_OPEN));
  pMenu->EnableMenuItem(IDM_OPEN, MF_BYCOMMAND | MF_ENABLED);
  EXPECT_TRUE(uitest::ActivateMenuItem(&m_main, IDM_OPEN));
  EXPECT_EQ(m_main.m_nOpened, 1);
}

TEST_F(DialogTest, HelpPopupSitsAtTheRightEndOfTheMenuBar) {
  OpenMain();
  CMenu* pMenu = m_main.GetMenu();
  ASSERT_EQ(pMenu->GetMenuItemCount(), 2);
  CString strLast;
  pMenu->GetMenuString(1, strLast, MF_BYPOSITION);
  EXPECT_EQ(strLast, "&Help");
  uitest::ResizeWindow(&m_main, 600, 200);
  auto* pBar = m_main.m_hWnd->findChild<QMenuBar*>();
  const QRect help = pBar->actionGeometry(pBar->actions().last());
  EXPECT_GT(help.left(), pBar->actionGeometry(pBar->actions().first()).right() + 100);
  EXPECT_GE(help.right(), pBar->width() - 8);
}

// The right end's pop-ups belong to the same bar: the arrow keys go on to
// them, and screen readers find them among the bar's children.
TEST_F(DialogTest, EveryPopupOfTheMenuBarIsReachedByArrowsAndScreenReaders) {
  OpenMain();
  auto* pBar = m_main.m_hWnd->findChild<QMenuBar*>();
  QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pBar);
  ASSERT_NE(pAccessible, nullptr);
  std::vector<QString> names;
  for (int i = 0; i < pAccessible->childCount(); ++i) {
    QAccessibleInterface* pChild = pAccessible->child(i);
    if (pChild->role() != QAccessible::Separator) names.push_back(pChild->text(QAccessible::Name));
  }
  EXPECT_EQ(names, (std::vector<QString>{"File", "Help"}));

  QAction* pFile = pBar->actions().first();
  ASSERT_EQ(pFile->text(), "&File");
  pBar->setActiveAction(pFile);
  uitest::ProcessEvents();
  uitest::PressKey(Key::Right);
  ASSERT_NE(pBar->activeAction(), nullptr);
  EXPECT_EQ(pBar->activeAction()->text(), "&Help") << "Right from the last pop-up on the left";
  uitest::PressKey(Key::Right);
  ASSERT_NE(pBar->activeAction(), nullptr);
  EXPECT_EQ(pBar->activeAction()->text(), "&File") << "and on, round to the first";
  uitest::PressKey(Key::Escape);
  uitest::PressKey(Key::Escape);
}

// Screen readers see the main window as a frame and an owned dialog as a
// dialog, each named by its caption. (That a caption change is announced is
// checked over AT-SPI: the offscreen platform has no accessibility bridge.)
TEST_F(DialogTest, ScreenReadersSeeWindowsAsFramesAndDialogs) {
  OpenMain();
  QAccessibleInterface* pMain = QAccessible::queryAccessibleInterface(m_main.m_hWnd);
  ASSERT_NE(pMain, nullptr);
  EXPECT_EQ(pMain->role(), QAccessible::Window);
  EXPECT_EQ(pMain->text(QAccessible::Name), "Main");
  QAccessible::Role promptRole = QAccessible::NoRole;
  QString promptName;
  uitest::WhenModal([&] {
    QAccessibleInterface* pPrompt = QAccessible::queryAccessibleInterface(QApplication::activeWindow());
    promptRole = pPrompt ? pPrompt->role() : QAccessible::NoRole;
    promptName = pPrompt ? pPrompt->text(QAccessible::Name) : QString();
    uitest::PressKey(Key::Escape);
  });
  CAskDlg dlg;
  dlg.DoModal();
  EXPECT_EQ(promptRole, QAccessible::Dialog);
  EXPECT_EQ(promptName, "Ask");
}

// A sizing frame cannot be dragged smaller than the title bar's buttons and
// the menu bar need; the client area may shrink to nothing.
TEST_F(DialogTest, SizingFrameKeepsTheTitleBarAndTheMenuUsable) {
  OpenMain();
  QWidget* pWindow = m_main.m_hWnd->window();
  auto* pBar = pWindow->findChild<QMenuBar*>();
  const int cxButtons = 5 * pWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, pWindow);
  uitest::ResizeWindow(&m_main, 1, 1);
  EXPECT_GE(pWindow->width(), cxButtons);
  EXPECT_GE(pWindow->width(), pBar->minimumSizeHint().width());
  EXPECT_GE(pWindow->height(), pBar->height());
  ASSERT_FALSE(m_main.m_sizes.empty());
  EXPECT_EQ(m_main.m_sizes.back().cx, pWindow->width());
  EXPECT_GE(m_main.m_sizes.back().cy, 0);
}

// F10, like Alt alone, selects the first menu without opening it; Enter
// then opens it rather than ending the dialog; Esc leaves the bar.
TEST_F(DialogTest, F10AndAltSelectTheFirstMenu) {
  OpenMain();
  auto* pBar = m_main.m_hWnd->findChild<QMenuBar*>();
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"F10", [this] { uitest::PressKeyIn(&m_main, Key::F10); }},
      {"Alt", [this] { uitest::PressKeyIn(&m_main, Key::Alt); }},
  };
  for (const auto& [pszName, fnSelect] : ways) {
    fnSelect();
    ASSERT_NE(pBar->activeAction(), nullptr) << pszName;
    EXPECT_EQ(pBar->activeAction()->text(), "&File") << pszName;
    EXPECT_TRUE(uitest::PopupMenuItems().empty()) << pszName;
    uitest::PressKey(Key::Enter);
    EXPECT_EQ(uitest::PopupMenuItems(), (std::vector<std::string>{"&Open...", "&Export", "", "E&xit"})) << pszName;
    uitest::PressKey(Key::Escape);
    uitest::PressKey(Key::Escape);
    EXPECT_TRUE(uitest::PopupMenuItems().empty()) << pszName;
    EXPECT_EQ(m_main.m_nOpened, 0) << pszName;
    EXPECT_TRUE(m_main.IsWindowVisible()) << pszName;
  }
}

TEST_F(DialogTest, SystemMenuOpensWithAltSpaceAndFromTheMenuBar) {
  OpenMain();
  const std::vector<std::string> expected = {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "",
                                             "&Close\tAlt+F4", "", "&About..."};
  uitest::PressKeyIn(&m_main, Key::Space, uitest::Alt);
  EXPECT_EQ(uitest::PopupMenuItems(), expected);
  ASSERT_TRUE(uitest::ChoosePopupItem("&About..."));
  EXPECT_EQ(m_main.m_sysCommands, std::vector<UINT>{IDM_SYS_ABOUT});

  ASSERT_TRUE(uitest::RightClickMenuBar(&m_main));
  EXPECT_EQ(uitest::PopupMenuItems(), expected);
  ASSERT_TRUE(uitest::ChoosePopupItem("Mi&nimize"));
  EXPECT_EQ(m_main.m_sysCommands.back(), static_cast<UINT>(SC_MINIMIZE));
  EXPECT_TRUE(m_main.IsIconic()) << "default processing minimises";
}

// The standard items are grayed by the window's styles and state, as the
// platform grays them. Moving and sizing are the window manager's, and the
// offscreen platform has none: they are grayed here.
TEST_F(DialogTest, SystemMenuItemsAreGrayedByStylesAndState) {
  using Items = std::vector<std::string>;
  OpenMain();
  uitest::PressKeyIn(&m_main, Key::Space, uitest::Alt);
  EXPECT_EQ(uitest::GrayedPopupMenuItems(), (Items{"&Restore", "&Move", "&Size"}));
  ASSERT_TRUE(uitest::ChoosePopupItem("Ma&ximize"));
  ASSERT_TRUE(m_main.m_hWnd->isMaximized());
  ASSERT_TRUE(uitest::RightClickMenuBar(&m_main));
  EXPECT_EQ(uitest::GrayedPopupMenuItems(), (Items{"&Move", "&Size", "Ma&ximize"}));
  ASSERT_TRUE(uitest::ChoosePopupItem("&Restore"));
  EXPECT_FALSE(m_main.m_hWnd->isMaximized());

  // A dialog with a modal frame and neither box: only Close (and Move).
  CAskDlg dlg;
  Items items, grayed;
  uitest::WhenModal([&] {
    uitest::PressKey(Key::Space, uitest::Alt);
    items = uitest::PopupMenuItems();
    grayed = uitest::GrayedPopupMenuItems();
    uitest::PressKey(Key::Escape);  // closes the menu
    uitest::PressKey(Key::Escape);  // closes the dialog
  });
  dlg.DoModal();
  EXPECT_EQ(items, (Items{"&Move", "", "&Close\tAlt+F4"}));
  EXPECT_EQ(grayed, (Items{"&Move"})) << "no window manager to move it";
}

TEST_F(DialogTest, HelpKeyAsksForTheContextOfTheDialogWithTheFocus) {
  OpenMain();
  uitest::HelpRecorder help;
  std::string text, caption;
  uitest::WhenModal([&] {
    text = uitest::ModalText();
    caption = uitest::ModalCaption();
    uitest::ClickButton("OK");
  });
  uitest::PressKeyIn(&m_main, Key::F1);
  ASSERT_EQ(help.Requests().size(), 1u);
  const uitest::HelpRequest& request = help.Requests().back();
  EXPECT_EQ(request.strHelpFile, "/opt/uitest/UITEST.HLP");
  EXPECT_EQ(request.nCmd, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(request.dwData, 0x20000u + IDD_MAIN);
  EXPECT_EQ(text, "Failed to launch help.");
  EXPECT_EQ(caption, "UITEST");

  // In a dialog over the main window, after the first help box has gone.
  CAskDlg dlg;
  uitest::WhenModal([&] {
    uitest::WhenModal([] { uitest::PressKey(Key::Enter); });
    uitest::PressKey(Key::F1);
    uitest::PressKey(Key::F1, uitest::Shift);  // not the Help key
    uitest::PressKey(Key::Escape);
  });
  dlg.DoModal();
  ASSERT_EQ(help.Requests().size(), 2u);
  EXPECT_EQ(help.Requests().back().dwData, 0x20000u + IDD_ASK);
}

TEST_F(DialogTest, DroppedFilesArriveAsLocalPaths) {
  OpenMain();
  ASSERT_TRUE(uitest::DropFiles(&m_main, {"/tmp/a b.txt", "http://example.com/x.exe", "file:///tmp/c%20d"}));
  ASSERT_EQ(m_main.m_drops.size(), 1u);
  EXPECT_EQ(m_main.m_drops[0], (std::vector<std::string>{"/tmp/a b.txt", "", "/tmp/c d"}));
  EXPECT_EQ(m_main.m_strFirstCut, "/tmp");
  EXPECT_EQ(m_main.m_nCountAfterFinish, 0u);

  // A window that takes no files refuses the drag.
  CAskDlg dlg;
  bool bTaken = true;
  uitest::WhenModal([&] {
    bTaken = uitest::DropFiles(&dlg, {"/tmp/x"});
    uitest::PressKey(Key::Escape);
  });
  dlg.DoModal();
  EXPECT_FALSE(bTaken);
}

// Paints the large icon at 2, 3 while its paint message is handled.
class CPaintDlg : public CDialog {
 public:
  CPaintDlg() : CDialog(IDD_BLANK) {}
  HICON m_hIcon = nullptr;
  int m_nPaints = 0;
  void OnPaint() {
    ++m_nPaints;
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
    dc.DrawIcon(2, 3, m_hIcon);
  }
  HICON OnQueryDragIcon() { return m_hIcon; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

TEST_F(DialogTest, PaintGoesThroughTheMapAndDrawsIcons) {
  CPaintDlg dlg;
  dlg.m_hIcon = g_app.LoadIcon(IDI_RED);
  ASSERT_NE(dlg.m_hIcon, nullptr);
  EXPECT_EQ(g_app.LoadIcon(IDI_RED), dlg.m_hIcon);
  EXPECT_EQ(g_app.LoadIcon(999), nullptr);
  ASSERT_TRUE(dlg.Create(IDD_BLANK));
  const QImage image = dlg.m_hWnd->grab().toImage();
  EXPECT_GT(dlg.m_nPaints, 0);
  EXPECT_EQ(image.pixelColor(2 + 16, 3 + 16), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(2 + 40, 3 + 16), QColor(Qt::red));
  {
    CPaintDC outside(&dlg);  // not while painting: draws nothing
    EXPECT_EQ(outside.GetSafeHdc(), nullptr);
    EXPECT_TRUE(outside.DrawIcon(0, 0, dlg.m_hIcon));
  }
  EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON)), dlg.m_hIcon);
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
  dlg.DestroyWindow();
}

// On a surface with more device pixels (QT_SCALE_FACTOR=2), an icon takes
// the group's image of as many device pixels, else its largest image with
// each pixel repeated, which keeps it sharp.
TEST_F(DialogTest, IconsAreDrawnAtTheSurfacesPixelRatio) {
  HICON hRed = g_app.LoadIcon(IDI_RED);  // 32 x 32 red, 16 x 16 blue
  struct Case {
    int cx;
    qreal ratio;
    int cxDevice;
    QColor color;
  };
  for (const Case& c : {Case{16, 1.0, 16, Qt::blue}, Case{16, 2.0, 32, Qt::red}, Case{32, 2.0, 64, Qt::red},
                        Case{32, 1.5, 48, Qt::red}}) {
    const QPixmap pixmap = IconPixmap(hRed, c.cx, c.ratio);
    EXPECT_EQ(pixmap.width(), c.cxDevice) << c.cx << " at " << c.ratio;
    EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
    EXPECT_EQ(pixmap.toImage().pixelColor(c.cxDevice / 2, c.cxDevice / 2), c.color);
  }
  QImage checker(32, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) checker.setPixelColor(x, y, (x + y) % 2 ? Qt::white : Qt::black);
  }
  IconObject icon{QIcon(QPixmap::fromImage(checker))};
  const QImage doubled = IconPixmap(&icon, 32, 2.0).toImage();
  for (const QPoint& point : {QPoint(0, 0), QPoint(10, 20), QPoint(63, 1)}) {
    const QColor expected = (point.x() / 2 + point.y() / 2) % 2 ? Qt::white : Qt::black;
    EXPECT_EQ(doubled.pixelColor(point), expected) << point.x() << "," << point.y();
  }
}

TEST_F(DialogTest, WindowIconsComeFromTheIconGroups) {
  OpenMain();
  HICON hBig = g_app.LoadIcon(IDI_RED);
  HICON hSmall = g_app.LoadIcon(IDI_BLUE);
  EXPECT_EQ(m_main.SetIcon(hBig, TRUE), nullptr);
  EXPECT_EQ(m_main.SetIcon(hSmall, FALSE), nullptr);
  EXPECT_EQ(m_main.SetIcon(hBig, TRUE), hBig);  // the previous one
  EXPECT_EQ(m_main.SetIcon(hSmall, FALSE), hSmall);
  std::vector<int> sizes = uitest::WindowIconSizes(&m_main);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 32}));
}

// A style that puts icons on dialog buttons, as some desktops' styles do.
class IconButtonsStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* pOption, const QWidget* pWidget,
                QStyleHintReturn* pReturn) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, pOption, pWidget, pReturn);
  }
};

// A message box is at least as wide as its caption needs in a title bar:
// the caption in the title font (the application's, bold) beside the
// window icon and three title bar buttons. Its buttons carry no icons,
// whatever the style would put on them.
TEST_F(DialogTest, MessageBoxFitsItsCaptionAndItsButtonsHaveNoIcons) {
  OpenMain();
  const QString styleName = QApplication::style()->name();
  QApplication::setStyle(new IconButtonsStyle(QStyleFactory::create(styleName)));
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  const int cyTitle = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  for (const char* pszCaption : {"veldrin", "A caption much longer than the text in the box"}) {
    g_app.m_pszAppName = pszCaption;
    int cxBox = 0;
    bool bIcons = true;
    uitest::WhenModal([&] {
      auto* pBox = QApplication::activeModalWidget();
      cxBox = pBox->width();
      const QList<QAbstractButton*> buttons = pBox->findChildren<QAbstractButton*>();
      bIcons = buttons.isEmpty() || std::any_of(buttons.begin(), buttons.end(), [](QAbstractButton* p) { return !p->icon().isNull(); });
      uitest::PressKey(Key::Enter);
    });
    AfxMessageBox("Text Not Found");
    EXPECT_GE(cxBox, QFontMetrics(titleFont).horizontalAdvance(pszCaption) + 4 * cyTitle) << pszCaption;
    EXPECT_FALSE(bIcons) << pszCaption;
  }
  QApplication::setStyle(styleName);
  g_app.InitNames(kModulePath);
}

// A box owned by the window is a dialog modal to it, not a sheet: Wayland
// gives a sheet no title bar and no place beside its owner.
TEST_F(DialogTest, MessageBoxIsADialogModalToItsOwner) {
  OpenMain();
  Qt::WindowType type = Qt::Widget;
  Qt::WindowModality modality = Qt::NonModal;
  QWidget* pParent = nullptr;
  uitest::WhenModal([&] {
    QWidget* pBox = QApplication::activeModalWidget();
    type = pBox->windowType();
    modality = pBox->windowModality();
    pParent = pBox->parentWidget();
    uitest::PressKey(Key::Enter);
  });
  m_main.MessageBox("Text Not Found", "veldrin", MB_OK);
  EXPECT_EQ(type, Qt::Dialog);
  EXPECT_EQ(modality, Qt::WindowModal);
  EXPECT_EQ(pParent, m_main.m_hWnd);
}

TEST_F(DialogTest, ModelessDialogHidesOnEndAndCaptionShowsInTheTitle) {
  OpenMain();
  EXPECT_TRUE(m_main.IsWindowVisible());
  // Initialisation answered TRUE: the first control that takes Tab has the focus.
  EXPECT_EQ(QApplication::focusWidget(), m_main.GetDlgItem(IDC_LIST)->m_hWnd);
  m_main.SetWindowText("Main - Done");
  EXPECT_EQ(uitest::WindowTitle(&m_main), "Main - Done");
  uitest::PressKeyIn(&m_main, Key::Escape);
  EXPECT_FALSE(m_main.IsWindowVisible());
  EXPECT_NE(m_main.m_hWnd, nullptr) << "ended, not destroyed";
}

}  // namespace
