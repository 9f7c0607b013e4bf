/*
 * Replaces Qt's accessible interface for non-editable combo boxes. An installed factory gives each
 * one a NamedList, which reports its name from the accessible name, else from the caption label
 * whose buddy it is, else from the current text. Its value is the current text. Its one child is
 * the popup view, and both the show-menu and the press action toggle the popup.
 */
#include "ui/namedlists.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace ui {

namespace {

// A caption's text as read: its rich text as plain text, without the mnemonic's ampersand.
QString captionText(const QLabel* caption) {
    QString text = Qt::mightBeRichText(caption->text()) ? QTextDocumentFragment::fromHtml(caption->text()).toPlainText()
                                                        : caption->text();
    // An ampersand not followed by another is removed, so a single mnemonic marker goes and "&&"
    // keeps one literal ampersand.
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.trimmed();
}

class NamedList : public QAccessibleWidget {
public:
    explicit NamedList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return name();
            case QAccessible::Value:
                return list()->currentText();
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    // The list of items, as Qt's own interface has it.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // Both actions toggle: a visible popup is hidden, a hidden one is shown.
        if (action == showMenuAction() || action == pressAction()) {
            if (list()->view()->isVisible())
                list()->hidePopup();
            else
                list()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }

    QString name() const {
        if (!list()->accessibleName().isEmpty())
            return list()->accessibleName();
        // Every label of the window is searched on each query; the first label whose buddy is this
        // list gives the name.
        for (const QLabel* caption : list()->window()->findChildren<QLabel*>()) {
            if (caption->buddy() == list())
                return captionText(caption);
        }
        return list()->currentText();
    }
};

QAccessibleInterface* namedListFactory(const QString& /*className*/, QObject* object) {
    auto* list = qobject_cast<QComboBox*>(object);
    // Editable combo boxes, and objects that are not combo boxes, get null, so this factory
    // supplies no interface for them.
    if (list && !list->isEditable())
        return new NamedList(list);
    return nullptr;
}

}  // namespace

void nameListsByTheirCaptions() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(namedListFactory);
}

}  // namespace ui
