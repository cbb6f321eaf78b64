#include "platform/ui/internal/message_box_widget.h"

#include <QMessageBox>
#include <QTimer>

#include "platform/ui/internal/modal.h"
#include "platform/ui/internal/qt_support.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"

namespace {

QMessageBox::Icon IconFor(UINT nType) {
  switch (nType & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int ShowMessageBox(QWidget* pOwner, LPCTSTR pszText, LPCTSTR pszCaption, UINT nType) {
  AfxEnsureApplication();
  QMessageBox box(pOwner);
  box.setIcon(IconFor(nType));
  box.setWindowTitle(ToQt(pszCaption));
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQt(pszText));
  switch (nType & MB_TYPEMASK) {
    case MB_YESNO:
      // The safe answer is the default.
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      break;
    default:
      box.setStandardButtons(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Ok);
      break;
  }
  box.setWindowModality((nType & MB_SYSTEMMODAL) || pOwner == nullptr ? Qt::ApplicationModal : Qt::WindowModal);
  // Taken by the keyboard once shown, also where no window manager hands
  // out the focus.
  QTimer::singleShot(0, &box, [&box]() { box.activateWindow(); });
  int nAnswer;
  {
    ModalScope modal(&box, pOwner);
    nAnswer = box.exec();
  }
  switch (nAnswer) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
  }
}
