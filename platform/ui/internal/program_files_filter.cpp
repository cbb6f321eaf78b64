#include "platform/ui/internal/program_files_filter.h"

#include <algorithm>
#include <iterator>

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

#include "platform/core/exception.h"
#include "platform/core/file.h"

namespace {

// ELF header: the magic, then at byte 5 the byte order, at byte 16 the
// object file type.
constexpr unsigned char kElfMagic[] = {0x7F, 'E', 'L', 'F'};
constexpr int kElfDataOffset = 5;
constexpr unsigned char kElfDataBigEndian = 2;
constexpr int kElfTypeOffset = 16;
constexpr unsigned kElfExecutable = 2;  // ET_EXEC
constexpr unsigned kElfShared = 3;      // ET_DYN: shared objects and PIE programs

// Whether the file at path starts as an ELF executable or shared object.
bool IsElfProgramOrLibrary(const QString& path) {
  CFile file;
  if (!file.Open(QFile::encodeName(path).constData(), CFile::modeRead | CFile::typeBinary)) return false;
  unsigned char header[kElfTypeOffset + 2];
  try {
    if (file.ReadAt(0, header, sizeof header) != sizeof header) return false;
  } catch (CFileException&) {
    return false;
  }
  if (!std::equal(std::begin(kElfMagic), std::end(kElfMagic), header)) return false;
  const unsigned nType = header[kElfDataOffset] == kElfDataBigEndian
                             ? header[kElfTypeOffset] << 8 | header[kElfTypeOffset + 1]
                             : header[kElfTypeOffset + 1] << 8 | header[kElfTypeOffset];
  return nType == kElfExecutable || nType == kElfShared;
}

// Whether a name filter ("Program Files (*.exe *.com *.dll)") names the
// platform's program files.
bool NamesProgramFiles(const QString& nameFilter) {
  static const QRegularExpression kPrograms(QStringLiteral(R"((^|[ (;])\*\.(exe|com|dll)([ );]|$))"),
                                            QRegularExpression::CaseInsensitiveOption);
  return kPrograms.match(nameFilter).hasMatch();
}

// Between the dialog's views and its file system model: the model lists
// every file, those its name filters refuse disabled; this lists the enabled
// ones, and while the dialog's selected filter names program files, the
// programs and libraries too, enabled.
class ProgramFilesProxy : public QSortFilterProxyModel {
 public:
  explicit ProgramFilesProxy(QFileDialog* pDialog) : QSortFilterProxyModel(pDialog), m_pDialog(pDialog) {}

  // Lists the files again, for another selected filter.
  void Refilter() { invalidateFilter(); }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    if (!(flags & Qt::ItemIsEnabled) && IsProgram(mapToSource(index))) flags |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return flags;
  }

 protected:
  bool filterAcceptsRow(int nRow, const QModelIndex& parent) const override {
    const QModelIndex index = sourceModel()->index(nRow, 0, parent);
    return (sourceModel()->flags(index) & Qt::ItemIsEnabled) || IsProgram(index);
  }

 private:
  // Whether the selected filter names program files; the model lists its
  // files again whenever the filter changes, so it is asked each time.
  bool ShowsPrograms() const {
    const QString filter = m_pDialog->selectedNameFilter();
    if (filter != m_strFilter) {
      m_strFilter = filter;
      m_bPrograms = NamesProgramFiles(filter);
    }
    return m_bPrograms;
  }

  bool IsProgram(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || !ShowsPrograms()) return false;
    const QFileInfo info = static_cast<const QFileSystemModel*>(sourceModel())->fileInfo(sourceIndex);
    if (!info.isFile()) return false;
    if (info.isExecutable()) return true;
    const QString path = info.absoluteFilePath();
    auto it = m_elf.constFind(path);
    if (it == m_elf.constEnd()) it = m_elf.insert(path, IsElfProgramOrLibrary(path));
    return it.value();
  }

  QFileDialog* m_pDialog;
  mutable QString m_strFilter;
  mutable bool m_bPrograms = false;
  mutable QHash<QString, bool> m_elf;  // what each file's first bytes said
};

}  // namespace

void ShowProgramFilesToo(QFileDialog* pDialog) {
  const QStringList filters = pDialog->nameFilters();
  auto* pModel = pDialog->findChild<QFileSystemModel*>();
  if (pModel == nullptr || std::none_of(filters.begin(), filters.end(), NamesProgramFiles)) return;
  // The model keeps what the filters refuse, disabled, for the proxy to
  // look at.
  pModel->setNameFilterDisables(true);
  auto* pProxy = new ProgramFilesProxy(pDialog);
  pDialog->setProxyModel(pProxy);
  QObject::connect(pDialog, &QFileDialog::filterSelected, pProxy, &ProgramFilesProxy::Refilter);
}
