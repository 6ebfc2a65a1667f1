// Buttons, owner-drawn buttons, check boxes and groups of radio buttons.
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/gui/control_makers.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/owner_button.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

// The click reaches the handler through the button's own clicked signal; nativeClick lists this
// kind, so the event filter does not report the release a second time.
QWidget* makeOwnerButton(ControlImpl& c, QWidget* parent) {
  ControlImpl* p = &c;
  auto* b = new OwnerButtonWidget(p, parent);
  // With the guard as the connection's context, the connection is dropped when the guard is
  // destroyed, so the lambda stops touching p once the control's guard is gone.
  QObject::connect(b, &QAbstractButton::clicked, p->guard.get(), [p] { runHandler(p->desc.on.click); });
  return b;
}

QWidget* makeButton(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  auto* b = new QPushButton(qlines(d.caption), parent);
  // An empty picture name leaves the button without an icon.
  if (!d.picture.empty()) b->setIcon(QIcon(loadPicture(d.picture)));
  QObject::connect(b, &QPushButton::clicked, p->guard.get(), [p] { runHandler(p->desc.on.click); });
  return b;
}

QWidget* makeCheckBox(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  auto* b = new QCheckBox(qs(d.caption), parent);
  QObject::connect(b, &QCheckBox::clicked, p->guard.get(), [p] { runHandler(p->desc.on.click); });
  // A person's click runs both connections, the click handler and then the change; toggled alone
  // also follows a check state set by the program.
  QObject::connect(b, &QCheckBox::toggled, p->guard.get(), [p] { fireChange(p); });
  return b;
}

QWidget* makeRadioGroup(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  auto* box = new QWidget(parent);
  // The cast gives both arms of the conditional one type; either layout is used through its
  // QBoxLayout base.
  QBoxLayout* lay = d.horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  auto* group = new QButtonGroup(box);
  // Control::setItems finds the group by this object name, so the two must match.
  group->setObjectName(QStringLiteral("group"));
  // Buttons get ids 1, 2, 3 and so on in item order; three items give the ids 1 to 3.
  int id = 1;
  for (const std::string& it : d.items) {
    auto* r = new QRadioButton(qs(it), box);
    group->addButton(r, id++);
    lay->addWidget(r);
  }
  QObject::connect(group, &QButtonGroup::idClicked, p->guard.get(), [p] { runHandler(p->desc.on.click); });
  // One switch toggles two buttons, the old one off and the new one on; reporting only the one
  // turned on gives a single change per switch.
  QObject::connect(group, &QButtonGroup::idToggled, p->guard.get(), [p](int, bool on) { if (on) fireChange(p); });
  return box;
}

}  // namespace velmora::gui
