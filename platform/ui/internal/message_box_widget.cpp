#include "platform/ui/internal/message_box_widget.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>

#include "platform/ui/internal/modal.h"
#include "platform/ui/internal/qt_support.h"
#include "platform/ui/internal/window_placement.h"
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

// The width a title bar needs for the caption: its text in the title font
// (the application's, bold) beside the window icon and three buttons, each
// about as wide as the bar is high, with room between them. On Wayland Qt
// draws the bar itself, the caption centred: the buttons' room counts on
// both sides.
int CaptionWidth(const QWidget* pBox, const QString& caption) {
  QFont font = QApplication::font();
  font.setBold(true);
  const int nButtonRooms = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? 8 : 5;
  return QFontMetrics(font).horizontalAdvance(caption) +
         nButtonRooms * pBox->style()->pixelMetric(QStyle::PM_TitleBarHeight);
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
  // The platform's boxes: buttons without icons, and never narrower than
  // the caption, which a window manager would cut short.
  for (QAbstractButton* pButton : box.buttons()) pButton->setIcon(QIcon());
  if (auto* pGrid = qobject_cast<QGridLayout*>(box.layout())) {
    const QMargins margins = pGrid->contentsMargins();
    const int cxCaption = CaptionWidth(&box, box.windowTitle()) - margins.left() - margins.right();
    pGrid->addItem(new QSpacerItem(std::max(cxCaption, 0), 0), pGrid->rowCount(), 0, 1, pGrid->columnCount());
  }
  // A dialog modal to its owner. QMessageBox's own setter would make a
  // window-modal box a sheet, which Wayland shows bare, without a title bar,
  // away from its owner and fixed in place.
  box.QWidget::setWindowModality((nType & MB_SYSTEMMODAL) || pOwner == nullptr ? Qt::ApplicationModal
                                                                                : Qt::WindowModal);
  // Centred as the dialogs are, once it knows its size.
  CenterWhenShown(&box, pOwner);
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
