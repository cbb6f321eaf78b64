// The open and save dialogs as a user of this system meets them: the
// program filter lists the programs and libraries here, which have no
// extension; the save dialog proposes a folder the user may write; nothing
// is saved of the dialogs' state.
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/ui/file_dialog.h"
#include "tests/temp_dir.h"
#include "tests/ui_fixture.h"

namespace {

using namespace uifix;
using uitest::Key;

CWinApp g_app;

// The user's home and configuration, set before anything of Qt reads them.
TempDir g_home;
const bool g_bHomeSet = [] {
  setenv("HOME", g_home.Root().c_str(), 1);
  setenv("XDG_CONFIG_HOME", g_home.Path(".config").c_str(), 1);
  return true;
}();

class FileDialogTest : public UiTest {
 protected:
  TempDir m_dir;
};

// The names the open dialog lists, once it has read its folder.
std::set<std::string> ListedNames(const std::set<std::string>& expected) {
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    uitest::ProcessEvents();
    auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* pView = pDialog ? pDialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
    if (pView == nullptr) return {};
    names.clear();
    const QAbstractItemModel* pModel = pView->model();
    for (int nRow = 0; nRow < pModel->rowCount(pView->rootIndex()); ++nRow) {
      const QModelIndex index = pModel->index(nRow, 0, pView->rootIndex());
      if (pModel->flags(index) & Qt::ItemIsEnabled) names.insert(index.data().toString().toStdString());
    }
    if (names == expected) break;
    usleep(100 * 1000);
  }
  return names;
}

// Chooses the dialog's filter nIndex as a user does in its list of types.
void ChooseFilter(int nIndex) {
  auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  auto* pCombo = pDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  pCombo->setCurrentIndex(nIndex);
  emit pCombo->activated(nIndex);
  emit pCombo->textActivated(pCombo->currentText());
}

std::string Elf(unsigned char byteOrder, unsigned nType) {
  std::string header = std::string("\x7F" "ELF") + char(2) + char(byteOrder) + std::string(10, '\0');
  header += byteOrder == 2 ? std::string{char(nType >> 8), char(nType)} : std::string{char(nType), char(nType >> 8)};
  return header + std::string(48, '\0');
}

TEST_F(FileDialogTest, ProgramFilterListsThisSystemsProgramsAndLibraries) {
  m_dir.Write("tool.exe", "MZ");
  m_dir.Write("LIB.DLL", "MZ");
  m_dir.Write("ls", Elf(1, 3));             // a PIE program, without its executable bit here
  m_dir.Write("libz.so.1", Elf(1, 3));      // a shared object
  m_dir.Write("static", Elf(1, 2));         // an executable
  m_dir.Write("sparc-prog", Elf(2, 2));     // big-endian
  m_dir.Write("module.o", Elf(1, 1));       // an object file: not a program
  m_dir.Write("core", Elf(1, 4));           // a core dump: not a program
  m_dir.Write("script", "#!/bin/sh\n");
  chmod(m_dir.Path("script").c_str(), 0755);
  m_dir.Write("short", "\x7F" "EL");
  m_dir.Write("notes.txt", "text");
  std::filesystem::create_directory(m_dir.Path("sub"));
  const std::set<std::string> programs = {"LIB.DLL", "libz.so.1", "ls", "script", "sparc-prog", "static", "sub", "tool.exe"};
  const std::set<std::string> all = {"LIB.DLL", "core",   "libz.so.1", "ls",  "module.o", "notes.txt",
                                     "script",  "short",  "sparc-prog", "static", "sub",     "tool.exe"};
  std::filesystem::current_path(m_dir.Root());
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Program Files|*.exe;*.com;*.dll|All Files|*.*||");
  std::set<std::string> first, allFiles, again;
  uitest::WhenModal([&] {
    first = ListedNames(programs);
    ChooseFilter(1);
    allFiles = ListedNames(all);
    ChooseFilter(0);
    again = ListedNames(programs);
    uitest::TypeText("ls");
    uitest::PressKey(Key::Enter);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(first, programs);
  EXPECT_EQ(allFiles, all);
  EXPECT_EQ(again, programs);
  EXPECT_EQ(dlg.GetPathName(), m_dir.Path("ls").c_str());
}

TEST_F(FileDialogTest, OtherFiltersListWhatTheirPatternsMatch) {
  m_dir.Write("ls", Elf(1, 3));
  m_dir.Write("notes.txt", "text");
  CFileDialog dlg(FALSE, nullptr, m_dir.Path("out.txt").c_str(), OFN_HIDEREADONLY, "Text Files|*.txt|All Files|*.*||");
  std::set<std::string> listed;
  uitest::WhenModal([&] {
    listed = ListedNames({"notes.txt"});
    uitest::PressKey(Key::Escape);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(listed, std::set<std::string>{"notes.txt"});
}

// Qt's dialog would keep its history, last folder and sizes in the user's
// QtProject.conf.
TEST_F(FileDialogTest, NothingOfTheDialogsIsSaved) {
  for (BOOL bOpen : {TRUE, FALSE}) {
    CFileDialog dlg(bOpen, nullptr, m_dir.Path("out.txt").c_str(), OFN_HIDEREADONLY, "Text Files|*.txt||");
    uitest::WhenModal([] { uitest::PressKey(Key::Enter); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  uitest::ProcessEvents();
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(g_home.Root())) {
    written.push_back(entry.path().string());
  }
  EXPECT_EQ(written, std::vector<std::string>{});
}

// After a scan of /usr/bin/ls the export proposes /usr/bin/ls.txt, which a
// user may not create: the same name in the documents folder, or home.
TEST_F(FileDialogTest, SaveDialogProposesAFolderTheUserMayWrite) {
  struct Case {
    const char* name;
    bool bFolderWritable;
    bool bDocuments;  // the documents folder exists
    std::string expectedFolder;
  };
  const std::string documents = g_home.Path("Documents");
  const Case cases[] = {
      {"a folder the user may write", true, true, m_dir.Path("bin")},
      {"not writable, to the documents folder", false, true, documents},
      {"not writable, no documents folder: home", false, false, g_home.Root()},
  };
  std::filesystem::create_directory(m_dir.Path("bin"));
  m_dir.Write("bin/ls", "program");
  // Root may write anywhere: the dialog runs as nobody, who may write home.
  const bool bRoot = geteuid() == 0;
  chmod(g_home.Root().c_str(), 0777);
  chmod(m_dir.Root().c_str(), 0755);
  for (const Case& c : cases) {
    std::filesystem::remove_all(documents);
    if (c.bDocuments) std::filesystem::create_directory(documents);
    chmod(documents.c_str(), 0777);
    chmod(m_dir.Path("bin").c_str(), c.bFolderWritable ? 0777 : 0555);
    CFileDialog dlg(FALSE, nullptr, m_dir.Path("bin/ls.txt").c_str(), OFN_HIDEREADONLY, "Text Files|*.txt|All Files|*.*||");
    uitest::FileDialogState state;
    uitest::WhenModal([&] {
      state = uitest::FileDialog();
      uitest::PressKey(Key::Enter);
    });
    if (bRoot) {
      ASSERT_EQ(seteuid(65534), 0);
    }
    const INT_PTR nResult = dlg.DoModal();
    if (bRoot) {
      ASSERT_EQ(seteuid(0), 0);
    }
    EXPECT_EQ(nResult, IDOK) << c.name;
    EXPECT_EQ(state.directory, c.expectedFolder) << c.name;
    EXPECT_EQ(state.fileName, "ls.txt") << c.name;
    EXPECT_EQ(dlg.GetPathName(), (c.expectedFolder + "/ls.txt").c_str()) << c.name;
  }
  chmod(m_dir.Path("bin").c_str(), 0755);
}

}  // namespace
