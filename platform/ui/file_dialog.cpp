#include "platform/ui/file_dialog.h"

#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include "platform/ui/internal/message_box_widget.h"
#include "platform/ui/internal/modal.h"
#include "platform/ui/internal/program_files_filter.h"
#include "platform/ui/internal/qt_support.h"
#include "platform/ui/wnd.h"

namespace {

// Qt's own file dialog widget, asking itself before an existing file is
// replaced: No goes back to the dialog, for another name.
class FileDialogWidget : public QFileDialog {
 public:
  FileDialogWidget(QWidget* pParent, bool bAskOverwrite) : QFileDialog(pParent), m_bAskOverwrite(bAskOverwrite) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (m_bAskOverwrite && !files.isEmpty()) {
      QFileInfo info(files.first());
      // A symbolic link counts as there, dangling or not (QFileInfo::exists
      // follows it); a folder is entered instead.
      if ((info.exists() || info.isSymLink()) && !info.isDir()) {
        QString question = tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName());
        int nAnswer = ShowMessageBox(this, FromQt(question), FromQt(windowTitle()), MB_YESNO | MB_ICONEXCLAMATION);
        if (nAnswer != IDYES) {
          SelectFileName();
          return;
        }
      }
    }
    QFileDialog::accept();
  }

 protected:
  void showEvent(QShowEvent* pEvent) override {
    QFileDialog::showEvent(pEvent);
    // The dialog takes the keyboard also where no window manager hands it
    // out.
    QTimer::singleShot(0, this, [this]() {
      activateWindow();
      SelectFileName();
    });
  }

 private:
  // The name comes selected, so that typing replaces it.
  void SelectFileName() {
    if (auto* pName = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      pName->setFocus(Qt::OtherFocusReason);
      pName->selectAll();
    }
  }

  bool m_bAskOverwrite;
};

// The path the dialog chose, as bytes. Qt holds paths as text, in which a
// name that is not UTF-8 does not survive; so the proposed path, or its
// folder, comes back as the bytes it was when the user kept it, and only
// what the user typed or picked is turned back from text.
CString ChosenPath(const QString& chosen, const CString& strProposed) {
  if (strProposed.IsEmpty()) return CString(QFile::encodeName(chosen).constData());
  if (chosen == QFile::decodeName(QByteArray(strProposed))) return strProposed;
  const int nSlash = strProposed.ReverseFind('/');
  if (nSlash >= 0) {
    const CString strFolder = strProposed.Left(nSlash + 1);
    const QString folder = QFile::decodeName(QByteArray(strFolder));
    if (chosen.startsWith(folder)) return strFolder + QFile::encodeName(chosen.mid(folder.size())).constData();
  }
  return CString(QFile::encodeName(chosen).constData());
}

// Qt's file dialog saves its state (history, last folder, column widths)
// in the user's QtProject.conf when it goes; the program keeps no settings.
// Qt has no option against it, so Qt's settings of the user go to a folder
// that cannot exist: there they are neither read nor written.
void KeepQtSettingsUnsaved() {
  static const bool s_bDone = [] {
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
    return true;
  }();
  (void)s_bDone;
}

// Whether the user may create strPath, or replace it when it exists.
bool MayWrite(const CString& strPath) {
  if (euidaccess(strPath, W_OK) == 0) return true;
  if (errno != ENOENT) return false;
  const int nSlash = strPath.ReverseFind('/');
  const CString strFolder = nSlash > 0 ? strPath.Left(nSlash) : CString(nSlash == 0 ? "/" : ".");
  return euidaccess(strFolder, W_OK | X_OK) == 0;
}

// The name the save dialog proposes: strProposed, unless the user may not
// write it there (a program's folder such as /usr/bin); then the same name
// in the user's documents folder, or home when there is none.
CString SaveProposal(const CString& strProposed) {
  if (strProposed.IsEmpty() || strProposed.ReverseFind('/') < 0 || MayWrite(strProposed)) return strProposed;
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const CString strName = strProposed.Mid(strProposed.ReverseFind('/') + 1);
  return CString(QFile::encodeName(folder).constData()) + "/" + strName;
}

}  // namespace

std::vector<CString> AfxFileDialogNameFilters(LPCTSTR lpszFilter) {
  std::vector<CString> filters;
  const QStringList parts = ToQt(lpszFilter).split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;  // "||" ends the list
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      QString trimmed = pattern.trimmed();
      patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    filters.push_back(FromQt(parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')'));
  }
  return filters;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(lpszDefExt),
      m_strFileName(lpszFileName),
      m_dwFlags(dwFlags),
      m_strFilter(lpszFilter),
      m_pParentWnd(pParentWnd) {}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
  AfxEnsureApplication();
  KeepQtSettingsUnsaved();
  QWidget* pOwner = CWnd::GetSafeOwner(m_pParentWnd);
  const bool bAsk = !m_bOpenFileDialog && (m_dwFlags & OFN_OVERWRITEPROMPT);
  FileDialogWidget dialog(pOwner, bAsk);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked above, when asked for
  dialog.setWindowTitle(m_bOpenFileDialog ? QFileDialog::tr("Open") : QFileDialog::tr("Save As"));
  dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(m_bOpenFileDialog && (m_dwFlags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                            : QFileDialog::AnyFile);
  if (!m_strDefExt.IsEmpty()) dialog.setDefaultSuffix(ToQt(m_strDefExt));
  QStringList nameFilters;
  for (const CString& filter : AfxFileDialogNameFilters(m_strFilter)) nameFilters << ToQt(filter);
  if (!nameFilters.isEmpty()) {
    dialog.setNameFilters(nameFilters);
    dialog.selectNameFilter(nameFilters.first());
    ShowProgramFilesToo(&dialog);
  }
  const CString strProposed = m_bOpenFileDialog ? m_strFileName : SaveProposal(m_strFileName);
  if (!strProposed.IsEmpty()) dialog.selectFile(QFile::decodeName(QByteArray(strProposed)));
  dialog.setWindowModality(pOwner ? Qt::WindowModal : Qt::ApplicationModal);
  int nAnswer;
  {
    ModalScope modal(&dialog, pOwner);
    nAnswer = dialog.exec();
  }
  if (nAnswer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
  m_strPathName = ChosenPath(dialog.selectedFiles().first(), strProposed);
  return IDOK;
}
