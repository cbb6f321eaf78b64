// Resources and windows of the window layer's tests: a prompt-like dialog,
// a resizable main window with a menu and a blank window to paint on. Each
// test program includes it from one file (it defines a message map) and
// has its own application object; UiTest names it from a fixed path.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/list_ctrl.h"
#include "platform/core/resource_types.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/drop.h"
#include "platform/ui/menu.h"
#include "platform/ui/paint.h"
#include "platform/ui/testing/help_recorder.h"
#include "platform/ui/testing/ui_test_driver.h"
#include "platform/ui/win_app.h"

// Test failures show texts, not addresses.
inline void PrintTo(const CString& s, std::ostream* os) { *os << '"' << s.View() << '"'; }

// What the next message box showed, recorded when it comes up.
struct MessageBoxSeen {
  std::string caption;
  std::string text;
  // No test expects Question, so if no box came up the icon check fails.
  uitest::Icon icon = uitest::Icon::Question;  // until one is seen
  // Only the WhenMessageBox callback sets this field, so it stays TRUE if no box appeared.
  BOOL bOwnerEnabled = TRUE;                    // whether its owner took input meanwhile
};

// When the next modal window is up: records it in seen, owner's state
// with it, then ends it with fnEnd.
inline void WhenMessageBox(MessageBoxSeen& seen, const CWnd& owner, std::function<void()> fnEnd) {
  // fnEnd is moved into the callback because the callback runs after WhenMessageBox has returned.
  // seen and owner are captured by reference, so both must outlive the box.
  uitest::WhenModal([&seen, &owner, fnEnd = std::move(fnEnd)] {
    seen.caption = uitest::ModalCaption();
    seen.text = uitest::ModalText();
    seen.icon = uitest::ModalIcon();
    // Read before fnEnd runs, so it records the owner's state while the box is still up.
    seen.bOwnerEnabled = owner.IsWindowEnabled();
    fnEnd();
  });
}

namespace uifix {

// Dialog templates are in the 200s, the menu is 300, icons are in the 400s, controls in the 1000s,
// and menu commands start at 32771. IDM_SYS_ABOUT, 0x0010, keeps its low four bits clear, so
// OnSysCommand's mask 0xFFF0 leaves it unchanged.
enum : UINT {
  IDD_ASK = 200,
  IDD_MAIN = 201,
  IDD_BLANK = 202,
  IDR_MENU = 300,
  IDI_RED = 400,
  IDI_BLUE = 401,
  IDC_LIST = 1000,
  IDC_TEXT = 1002,
  IDC_EDIT = 1003,
  IDM_OPEN = 32771,
  IDM_EXIT = 32772,
  IDM_EXPORT_ALL = 32775,
  IDM_ABOUT = 32777,
  IDM_SYS_ABOUT = 0x0010,
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The ids match the ones DDX binds in CAskDlg: IDC_EDIT to the value and IDC_TEXT to the prompt.
// OK is the default push button, so Enter in the edit field ends the prompt as OK.
inline const DlgItemTemplate kAskItems[] = {
    {"Button", IDOK, "OK", 0, 70, 40, 50, 16, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"Button", IDCANCEL, "Cancel", 0, 128, 40, 52, 16, kChild | WS_TABSTOP},
    {"Static", IDC_TEXT, "Prompt", 0, 5, 5, 175, 20, kChild | SS_LEFT | WS_GROUP},
    {"Edit", IDC_EDIT, "", 0, 5, 25, 175, 10, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
};
// The prompt dialog has no menu (0). Its item count is taken from std::size, so adding an item to
// kAskItems keeps the count right.
inline const DlgTemplate kAsk = {IDD_ASK, "Ask", 0, 0, 186, 61, "MS Sans Serif", 8,
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0,
                                 kAskItems, static_cast<int>(std::size(kAskItems))};

inline const DlgItemTemplate kMainItems[] = {
    {"SysListView32", IDC_LIST, nullptr, 0, 0, 0, 185, 105, kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT},
};
// The main window is created visible. WS_THICKFRAME and the maximize box produce the OnSize calls,
// WS_EX_ACCEPTFILES lets drops reach OnDropFiles, and IDR_MENU gives it the menu bar. The list
// fills the 186 by 105 template except for one unit of width.
inline const DlgTemplate kMain = {
    IDD_MAIN, "Main", 0, 0, 186, 105, "MS Sans Serif", 8,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_SETFONT,
    WS_EX_APPWINDOW | WS_EX_ACCEPTFILES, IDR_MENU, kMainItems, static_cast<int>(std::size(kMainItems))};

// The blank window has no items at all, so its item pointer is null and its count is 0.
inline const DlgTemplate kBlank = {IDD_BLANK, "Blank", 0, 0, 100, 60, "MS Sans Serif", 8,
                                   WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, nullptr, 0};

inline const MenuItemTemplate kExportItems[] = {
    {MF_STRING, IDM_EXPORT_ALL, "&All...", nullptr, 0},
};
// File holds a nested Export popup and a separator, so both submenus and separators can be tested
// from one menu.
inline const MenuItemTemplate kFileItems[] = {
    {MF_STRING, IDM_OPEN, "&Open...", nullptr, 0},
    {MF_POPUP, 0, "&Export", kExportItems, static_cast<int>(std::size(kExportItems))},
    {MF_SEPARATOR, 0, nullptr, nullptr, 0},
    {MF_STRING, IDM_EXIT, "E&xit", nullptr, 0},
};
inline const MenuItemTemplate kHelpItems[] = {
    {MF_STRING, IDM_ABOUT, "About...", nullptr, 0},
};
// The bar lists Help before File, and only Help carries MF_HELP.
inline const MenuItemTemplate kBarItems[] = {
    {MF_POPUP | MF_HELP, 0, "&Help", kHelpItems, static_cast<int>(std::size(kHelpItems))},
    {MF_POPUP, 0, "&File", kFileItems, static_cast<int>(std::size(kFileItems))},
};
inline const MenuTemplate kMenu = {IDR_MENU, kBarItems, static_cast<int>(std::size(kBarItems))};

// The header "32 32 1 1" gives width, height, number of colours and characters per pixel, followed
// by one colour line and 32 rows of one colour.
inline const char* const kRedXpm[] = {
    "32 32 1 1", "r c #FF0000",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
};
inline const char* const kBlueXpm[] = {
    "16 16 1 1", "b c #0000FF",
    "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb",
};
// The red group's 16x16 entry reuses the blue image, so its two sizes differ in colour. Each
// group's count is written as a literal and must match its array.
inline const IconImage kRedImages[] = {{32, 32, kRedXpm}, {16, 16, kBlueXpm}};
inline const IconImage kBlueImages[] = {{16, 16, kBlueXpm}};
inline const IconGroup kRedIcon = {IDI_RED, kRedImages, 2};
inline const IconGroup kBlueIcon = {IDI_BLUE, kBlueImages, 1};

inline const DlgTemplate* const kDialogs[] = {&kAsk, &kMain, &kBlank};
inline const MenuTemplate* const kMenus[] = {&kMenu};
inline const IconGroup* const kIcons[] = {&kRedIcon, &kBlueIcon};
// The counts 3, 1 and 2 must match kDialogs, kMenus and kIcons. Each null table comes with a count
// of 0.
inline const ResourceTable kResources = {kDialogs, 3, kMenus, 1, nullptr, 0, kIcons, 2, nullptr};

// The application object of a test program, named from a fixed path.
inline constexpr char kModulePath[] = "/opt/uitest/UITEST.BIN";

// Every test starts with the resources set and the names derived.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resource table is set first, on every test, before the names are derived and the
    // application is ensured.
    AfxSetResourceTable(&kResources);
    // AfxGetApp returns the test program's own application object, which is why each program must
    // define one.
    AfxGetApp()->InitNames(kModulePath);
    uitest::EnsureApplication();
  }
  void TearDown() override {
    // Pending events are handled first so that queued modal actions can run. A nonzero count
    // afterwards means a WhenModal callback was never used.
    uitest::ProcessEvents();
    EXPECT_EQ(uitest::PendingModalActions(), 0) << "an expected modal window did not come up";
  }
};

// A prompt: the edit field shows m_strValue, the static text m_strPrompt.
class CAskDlg : public CDialog {
 public:
  explicit CAskDlg(CWnd* pParent = nullptr) : CDialog(IDD_ASK, pParent) {}

  CEdit m_editValue;
  CString m_strValue;
  CString m_strPrompt;
  // Counts only exchanges with m_bSaveAndValidate set, which copy from the controls into the
  // members.
  int m_nExchangesIn = 0;  // data exchanges from the controls

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    if (pDX->m_bSaveAndValidate) ++m_nExchangesIn;
    // DDX_Control binds m_editValue before OnInitDialog uses it. The static text takes m_strPrompt
    // in the same exchange as the edit field.
    DDX_Control(pDX, IDC_EDIT, m_editValue);
    DDX_Text(pDX, IDC_EDIT, m_strValue);
    DDX_Text(pDX, IDC_TEXT, m_strPrompt);
  }
  // Focus goes to the edit field with all its text selected, so typed text replaces the value. The
  // method returns FALSE because it set the focus itself.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_editValue.SetFocus();
    m_editValue.SetSel(0, -1);
    return FALSE;
  }
};

// A main window: records what reaches its handlers.
class CMainDlg : public CDialog {
 public:
  CMainDlg() : CDialog(IDD_MAIN) {}
  // The list is bound to the window: the window goes first.
  ~CMainDlg() override { DestroyWindow(); }

  struct Size {
    UINT nType;
    int cx, cy;
    // Records whether OnInitDialog had finished when the size arrived, which separates sizes seen
    // during creation from later ones.
    bool bInitialized;
  };
  std::vector<Size> m_sizes;
  std::vector<UINT> m_sysCommands;
  std::vector<std::vector<std::string>> m_drops;
  std::string m_strFirstCut;     // the first path through a 5-byte buffer
  UINT m_nCountAfterFinish = 1;  // what the handle says after DragFinish
  int m_nOpened = 0;
  bool m_bInitialized = false;
  CListCtrl m_listResults;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_LIST, m_listResults); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // GetSystemMenu can give null, in which case no About item is added. Otherwise the item goes
    // after a separator, with id IDM_SYS_ABOUT.
    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
      pSysMenu->AppendMenu(MF_SEPARATOR);
      pSysMenu->AppendMenu(MF_STRING, IDM_SYS_ABOUT, "&About...");
    }
    m_bInitialized = true;
    return TRUE;
  }
  void OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    m_sizes.push_back({nType, cx, cy, m_bInitialized});
  }
  void OnSysCommand(UINT nId, LPARAM lParam) {
    m_sysCommands.push_back(nId);
    // The low four bits are masked off before comparing. Every id is recorded, but About is kept
    // from the base class and all others go on to it.
    if ((nId & 0xFFF0) != IDM_SYS_ABOUT) CDialog::OnSysCommand(nId, lParam);
  }
  void OnDropFiles(HDROP hDrop) {
    std::vector<std::string> paths;
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    const UINT nCount = DragQueryFile(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nCount; ++i) {
      // With a null buffer the call gives the name's length. The string is sized to that length,
      // and size + 1 is passed as the buffer size so the terminator fits.
      std::string path(DragQueryFile(hDrop, i, nullptr, 0), '\0');
      DragQueryFile(hDrop, i, path.data(), static_cast<UINT>(path.size() + 1));
      paths.push_back(path);
    }
    char cut[5] = "xxxx";
    // The return value is used as the length of the cut name. For example, if it returns 4, cut
    // must hold four characters followed by '\0' at cut[4], which the next line checks.
    m_strFirstCut.assign(cut, DragQueryFile(hDrop, 0, cut, sizeof cut));
    EXPECT_EQ(cut[m_strFirstCut.size()], '\0');
    DragFinish(hDrop);
    // Queried after DragFinish to record what the finished handle reports. The initial value 1 is
    // left in place if no drop was handled.
    m_nCountAfterFinish = DragQueryFile(hDrop, 0xFFFFFFFF, nullptr, 0);
    m_drops.push_back(paths);
  }
  void OnOpen() { ++m_nOpened; }

  DECLARE_MESSAGE_MAP()
};

// The map routes size changes, system commands, dropped files and the IDM_OPEN menu command. Exit
// and Export have no entries here.
BEGIN_MESSAGE_MAP(CMainDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_SYSCOMMAND()
  ON_WM_DROPFILES()
  ON_COMMAND(IDM_OPEN, OnOpen)
END_MESSAGE_MAP()

}  // namespace uifix
