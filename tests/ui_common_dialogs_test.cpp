// The open and save dialogs and message boxes, run for real.
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "tests/temp_dir.h"
#include "tests/ui_fixture.h"

namespace {

using namespace uifix;
using uitest::Key;

// The program's own application object, which AfxGetApp returns. SetUp makes m_main its main
// window, and the tests expect every dialog and box opened here to disable m_main while it is up.
CWinApp g_app;

class CommonDialogsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // If creation fails, the ASSERT ends SetUp with a fatal failure, and gtest then skips the test
    // body, so no dialog is opened without a main window.
    ASSERT_TRUE(m_main.Create(IDD_MAIN));
    g_app.m_pMainWnd = &m_main;
    // Lets the events of the main window's creation be handled before a test queues any modal
    // actions.
    uitest::ProcessEvents();
  }
  void TearDown() override {
    // Cleared before the base TearDown so that g_app does not keep a pointer to m_main, which is
    // destroyed along with the fixture.
    g_app.m_pMainWnd = nullptr;
    UiTest::TearDown();
  }
  CMainDlg m_main;
  TempDir m_dir;
};

// Name and pattern pairs are separated by '|', and the list ends with "||". The expected result is
// "Text Files (*.txt)" and "All Files (*)".
constexpr char kTextFilter[] = "Text Files|*.txt|All Files|*.*||";

// Each name|patterns pair becomes "name (patterns)", with ';' turned into a space and "*.*" into
// "*". A filter without the closing "||" still yields its pair, and a null filter yields none.
TEST(FileDialogFilterTest, PairsBecomeQtNameFilters) {
  struct Case {
    const char* pszFilter;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {kTextFilter, {"Text Files (*.txt)", "All Files (*)"}},
      {"Program Files|*.exe;*.com;*.dll|All Files|*.*||", {"Program Files (*.exe *.com *.dll)", "All Files (*)"}},
      {"Logs|*.log", {"Logs (*.log)"}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> filters;
    for (const CString& filter : AfxFileDialogNameFilters(c.pszFilter)) filters.emplace_back(filter.View());
    // The streamed filter names the failing case, and "(none)" stands for the null one.
    EXPECT_EQ(filters, c.expected) << (c.pszFilter ? c.pszFilter : "(none)");
  }
}

TEST_F(CommonDialogsTest, OpenDialogShowsItsFiltersAndReturnsTheTypedPath) {
  // Write returns the full path of the new file, and that whole path is typed into the dialog.
  const std::string path = m_dir.Write("tool.exe", "MZ");
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Program Files|*.exe;*.com;*.dll|All Files|*.*||");
  uitest::FileDialogState state;
  BOOL bMainEnabled = TRUE;
  // The callback is registered before DoModal and runs once the dialog is up. DoModal returns only
  // after the callback's Enter has ended the dialog.
  uitest::WhenModal([&] {
    state = uitest::FileDialog();
    // Sampled while the dialog is up and checked after DoModal returns, next to the re-enabled
    // state checked at the end.
    bMainEnabled = m_main.IsWindowEnabled();
    uitest::TypeText(path);
    uitest::PressKey(Key::Enter);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPathName(), path.c_str());
  EXPECT_FALSE(state.bSave);
  EXPECT_EQ(state.filters, (std::vector<std::string>{"Program Files (*.exe *.com *.dll)", "All Files (*)"}));
  // With no filter chosen, the first pair is the one selected.
  EXPECT_EQ(state.selectedFilter, "Program Files (*.exe *.com *.dll)");
  EXPECT_FALSE(bMainEnabled) << "owned by the main window";
  EXPECT_TRUE(m_main.IsWindowEnabled());
}

TEST_F(CommonDialogsTest, CancelAndEscEndWithoutAPath) {
  // Each pass builds a fresh save dialog with a proposed name. One pass ends it with Escape and
  // the other with the Cancel button. Both must give IDCANCEL and an empty path.
  for (auto fnEnd : {std::function<void()>([] { uitest::PressKey(Key::Escape); }),
                     std::function<void()>([] { uitest::ClickButton("Cancel"); })}) {
    CFileDialog dlg(FALSE, nullptr, m_dir.Path("out.txt").c_str(), OFN_HIDEREADONLY, kTextFilter);
    uitest::WhenModal(fnEnd);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetPathName(), "");
  }
}

TEST_F(CommonDialogsTest, SaveDialogProposesTheWholeNameSelected) {
  // Deeper than the old 260-character limit.
  std::string folder = m_dir.Root();
  while (folder.size() < 300) folder += "/" + std::string(40, 'd');
  // create_directories makes every missing level of the deep folder in one call.
  std::filesystem::create_directories(folder);
  const std::string proposed = folder + "/TOOL.txt";
  CFileDialog dlg(FALSE, nullptr, proposed.c_str(), OFN_HIDEREADONLY, kTextFilter);
  uitest::FileDialogState state;
  // Only Enter is pressed, so the proposed name is accepted exactly as shown.
  uitest::WhenModal([&] {
    state = uitest::FileDialog();
    uitest::PressKey(Key::Enter);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(state.bSave);
  // The proposed path reaches the dialog split into its folder and its file name, with the name
  // selected.
  EXPECT_EQ(state.fileName, "TOOL.txt");
  EXPECT_TRUE(state.bFileNameSelected);
  EXPECT_EQ(state.directory, folder);
  EXPECT_EQ(state.selectedFilter, "Text Files (*.txt)");
  EXPECT_EQ(dlg.GetPathName(), proposed.c_str());
}

TEST_F(CommonDialogsTest, TypedNameWithoutExtensionStaysWithoutOne) {
  // The second argument, the default extension, is null, so nothing is appended to a typed name
  // even though the filter shows *.txt.
  CFileDialog dlg(FALSE, nullptr, m_dir.Path("TOOL.txt").c_str(), OFN_HIDEREADONLY, kTextFilter);
  uitest::WhenModal([] {
    uitest::TypeText("OUT");
    uitest::PressKey(Key::Enter);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // The typed name replaces the selected one and stays in the proposed name's folder.
  EXPECT_EQ(dlg.GetPathName(), m_dir.Path("OUT").c_str());
}

// No to the question goes back to the dialog, with the name selected for
// another; Esc there ends it as Cancel does.
TEST_F(CommonDialogsTest, ReplacingAnExistingFileIsAskedWhenTheFlagSaysSo) {
  // The content "keep" is checked after every case: the dialog only returns a path and never
  // writes to the file.
  const std::string existing = m_dir.Write("old.txt", "keep");
  struct Case {
    DWORD dwFlags;
    const char* pszAnswer;  // null: no question expected
    std::function<void()> fnThen;  // in the dialog after the answer
    INT_PTR nResult;
    std::string path;
  };
  // The four cases are: Yes keeps the existing name; No then Escape cancels; No then a new name
  // saves there; and without OFN_OVERWRITEPROMPT no question is asked.
  const Case cases[] = {
      {OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Yes", nullptr, IDOK, existing},
      {OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "No", [] { uitest::PressKey(Key::Escape); }, IDCANCEL, ""},
      {OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "No",
       [] {
         EXPECT_TRUE(uitest::FileDialog().bFileNameSelected);
         uitest::TypeText("new.txt");
         uitest::PressKey(Key::Enter);
       },
       IDOK, m_dir.Path("new.txt")},
      {OFN_HIDEREADONLY, nullptr, nullptr, IDOK, existing},
  };
  for (const Case& c : cases) {
    CFileDialog dlg(FALSE, nullptr, existing.c_str(), c.dwFlags, kTextFilter);
    std::string question, caption;
    uitest::Icon icon = uitest::Icon::None;
    bool bBackInTheDialog = false;
    // The inner WhenModal is registered while the save dialog is up, so it waits for the question
    // that the following Enter raises.
    uitest::WhenModal([&] {
      if (c.pszAnswer) {
        uitest::WhenModal([&] {
          question = uitest::ModalText();
          caption = uitest::ModalCaption();
          icon = uitest::ModalIcon();
          uitest::ClickButton(c.pszAnswer);
        });
      }
      // Enter accepts the proposed existing name, and that raises the question whenever the flag
      // is set.
      uitest::PressKey(Key::Enter);
      if (c.fnThen) {
        // bSave being true here shows that the save dialog is the modal window again after the
        // answer No.
        bBackInTheDialog = uitest::FileDialog().bSave;
        c.fnThen();
      }
    });
    EXPECT_EQ(dlg.DoModal(), c.nResult) << (c.pszAnswer ? c.pszAnswer : "no question");
    if (c.pszAnswer) {
      EXPECT_EQ(question, "old.txt already exists.\nDo you want to replace it?");
      EXPECT_EQ(caption, "Save As");
      EXPECT_EQ(icon, uitest::Icon::Exclamation);
    }
    EXPECT_EQ(bBackInTheDialog, c.fnThen != nullptr);
    EXPECT_EQ(dlg.GetPathName(), c.path.c_str());
    EXPECT_EQ(TempDir::Read(existing), "keep");
  }
}

TEST_F(CommonDialogsTest, MessageBoxesShowTheAskedIconOnlyAndTheApplicationName) {
  struct Case {
    UINT nType;
    uitest::Icon icon;
  };
  const Case cases[] = {
      {MB_OK, uitest::Icon::None},
      {MB_ICONSTOP, uitest::Icon::Stop},
      {MB_ICONEXCLAMATION, uitest::Icon::Exclamation},
      {MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL, uitest::Icon::Exclamation},
  };
  for (const Case& c : cases) {
    MessageBoxSeen seen;
    // The box is ended with Escape, and every case still expects IDOK as the result.
    WhenMessageBox(seen, m_main, [] { uitest::PressKey(Key::Escape); });
    EXPECT_EQ(AfxMessageBox("Text Not Found", c.nType), IDOK);
    EXPECT_EQ(seen.caption, "UITEST");
    EXPECT_EQ(seen.text, "Text Not Found");
    EXPECT_EQ(seen.icon, c.icon) << std::hex << c.nType;
    // The box's owner is m_main, reached through g_app.m_pMainWnd, so m_main is disabled while the
    // box is up.
    EXPECT_FALSE(seen.bOwnerEnabled);
  }
}

TEST_F(CommonDialogsTest, WindowMessageBoxTakesTheApplicationNameWithoutCaption) {
  std::string caption;
  uitest::WhenModal([&] {
    caption = uitest::ModalCaption();
    uitest::ClickButton("OK");
  });
  // No caption is passed, so the caption comes from the application name derived from kModulePath.
  EXPECT_EQ(m_main.MessageBox("Text Not Found"), IDOK);
  EXPECT_EQ(caption, "UITEST");
}

}  // namespace
