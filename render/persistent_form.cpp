// The persistent dialog window: it paints its client image below its child widgets.
#include "persistent_form.h"

#include <QPaintEvent>

namespace arvuri::render {

PersistentForm::PersistentForm(QWidget* parent, QColor backColour) : QDialog(parent), client_(QSize(), backColour) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    client_.setChangedHandler([this](const QRect& area) { update(area); });
    client_.ensureSize(size());
}

platform::Hdc PersistentForm::hDC() {
    client_.ensureSize(size());
    return client_.hDC();
}

void PersistentForm::paintEvent(QPaintEvent* event) { client_.paintOn(*this, size(), event->rect()); }

void PersistentForm::resizeEvent(QResizeEvent* event) {
    client_.ensureSize(size());
    QDialog::resizeEvent(event);
}

}  // namespace arvuri::render
