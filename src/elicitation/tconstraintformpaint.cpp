// Heading, legend, menu, painting, printing and copying of the statement window.
#include "elicitation/tconstraintform.h"

#include "app/twindowprint.h"
#include "editor/tnet.h"
#include "elicitation/barformat.h"
#include "elicitation/tbar.h"
#include "results/tweightform.h"

#include <QFontMetrics>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

namespace {

// Measures with the same heading font that paintHeadingAndLegend draws with, so positions derived
// here match the painted text.
QSize labelSize(const QString& text) {
    const QFontMetrics fm(elicit::HeadingFont());
    return QSize(fm.horizontalAdvance(text), fm.height());
}

} // namespace

// Fills in the texts, positions and colours that paintHeadingAndLegend later reads. The defaults
// describe a legend of two entries, and m_case then adjusts them. In the SMART/SWING case both
// buttons must already exist because they are moved, and m_nextTop is increased rather than set,
// so each further call would add another 30 pixels.
void TConstraintForm::buildHeading() {
    m_label1 = QStringLiteral("Give intervals for the preference ratios ");
    m_label2 = QStringLiteral("Active");
    m_label3 = QStringLiteral("Infeasible");
    m_label4.clear();
    m_label4Visible = false;
    m_shape1 = QRect(15, 21, 65, 15);
    m_shape2 = QRect(153, 21, 65, 15);
    m_label2Pos = QPoint(84, 19);
    m_label3Pos = QPoint(226, 20);
    m_label4Pos = QPoint(19, 19);
    m_shape1Visible = m_shape3Visible = m_label2Visible = true;
    switch (m_case) {
    case Case::Ratings:
        m_label1 = QStringLiteral("Give value intervals for the ratings");
        m_label3 = QStringLiteral("Active");
        m_shape2Color = elicit::Teal;
        // Hiding the first swatch also hides its hatch, which is painted only inside that swatch's
        // branch. "Active" goes into m_label3 because the second swatch and m_label3 are painted
        // in every case.
        m_shape1Visible = m_shape3Visible = m_label2Visible = false;
        // The only legend entry takes the first place.
        m_shape2.moveLeft(15);
        // QRect::right() is the last pixel inside the rectangle, so the +1 steps just past it: a
        // left of 15 and a width of 65 give 79 + 1 + 5 = 85.
        m_label3Pos.setX(m_shape2.right() + 1 + 5);
        break;
    case Case::Smart: {
        m_label2 = QStringLiteral("Minimum");
        m_label3 = QStringLiteral("Maximum");
        m_label1 = QStringLiteral("1. Select the reference attribute");
        m_label4 =
            QStringLiteral("2. Compare other attributes relative to the reference attribute");
        m_label4Visible = true;
        // Makes room for the second instruction line. contentSize takes its height from m_nextTop,
        // so the printed page grows with it.
        m_nextTop += 30;
        // The legend and buttons move below the second instruction. With a text height of 16
        // pixels, top is 19 + 16 + 5 = 40, the labels stand at 38 and 39 and the buttons at 36.
        const int top = m_label4Pos.y() + labelSize(m_label4).height() + 5;
        m_shape2.moveTop(top);
        m_shape1.moveTop(top);
        m_label2Pos.setY(top - 2);
        m_label3Pos.setY(top - 1);
        m_doneButton->move(m_doneButton->x(), top - 4);
        m_clearButton->move(m_clearButton->x(), top - 4);
        m_shape1Color = elicit::Lime;
        // Needs the new m_label2 text, and must come before m_label3Pos is derived from the moved
        // swatch. If "Minimum" is 50 pixels wide, the swatch starts at 84 + 50 + 5 = 139 and the
        // next label at 209.
        m_shape2.moveLeft(m_label2Pos.x() + labelSize(m_label2).width() + 5);
        m_label3Pos.setX(m_shape2.right() + 1 + 5);
        m_shape2Color = elicit::Teal;
        m_shape3Visible = false;
        break;
    }
    case Case::Pairwise:
        // Both swatches share one colour here, so the hatch over the first is what tells them
        // apart.
        m_shape1Color = m_shape2Color = elicit::Aqua;
        break;
    }
}

// Mirrors what paintHeadingAndLegend draws: the last label is unconditional, so the ratings case
// yields one entry and the other cases two.
QStringList TConstraintForm::legendTexts() const {
    QStringList l;
    if (m_label2Visible)
        l << m_label2;
    l << m_label3;
    return l;
}

void TConstraintForm::buildMenu() {
    m_menuBar = new QMenuBar(this);
    // Keeps the menu inside this window on platforms that would otherwise move it to a global menu
    // bar.
    m_menuBar->setNativeMenuBar(false);
    QMenu* print = m_menuBar->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("Print1"));
    // The slots take no argument; Qt drops the checked flag that triggered carries. The object
    // name lets an action be found without depending on its visible text.
    auto item = [this](QMenu* menu, const char* name, const QString& text,
                       void (TConstraintForm::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item(print, "ConstraintsPrint", QStringLiteral("&Constraints"),
         &TConstraintForm::ConstraintsPrintClick);
    item(print, "LocalWeightsPrint", QStringLiteral("&Local Weights"),
         &TConstraintForm::LocalWeightsPrintClick);
    item(print, "GlobalWeightsPrint", QStringLiteral("&Global Weights"),
         &TConstraintForm::GlobalWeightsPrintClick);
    print->addSeparator()->setObjectName(QStringLiteral("N1"));
    QMenu* copy = print->addMenu(QStringLiteral("&Copy to Clipboard"));
    copy->setObjectName(QStringLiteral("Copy1"));
    item(copy, "ConstraintsToClipboard", QStringLiteral("&Constraints"),
         &TConstraintForm::ConstraintsToClipboardClick);
    item(copy, "LocalweightsToClipboard", QStringLiteral("&Local weights"),
         &TConstraintForm::LocalweightsToClipboardClick);
    item(copy, "GlobalWeightsToClipboard", QStringLiteral("&Global Weights"),
         &TConstraintForm::GlobalWeightsToClipboardClick);
}

// For the constraints w is ignored and this window's own content is painted. Otherwise w must be a
// TWeightForm; qobject_cast turns a null or another widget type into null, and nothing is printed.
void TConstraintForm::printWidget(QWidget* w, bool isConstraints) {
    if (isConstraints)
        TWindowPrint::PrintWithDialog(
            this, contentSize(), [this](QPainter& p) { paint(p); },
            TWindowPrint::Scale::ScreenSize);
    else if (auto* form = qobject_cast<TWeightForm*>(w))
        TWindowPrint::PrintWithDialog(
            this, form->contentSize(), [form](QPainter& p) { form->paint(p); },
            TWindowPrint::Scale::ScreenSize);
}

// Makes the same choice as printWidget, including doing nothing for a null w, but needs neither a
// dialog nor a scale.
void TConstraintForm::copyWidget(QWidget* w, bool isConstraints) {
    if (isConstraints)
        TWindowPrint::CopyToClipboard(contentSize(), [this](QPainter& p) { paint(p); });
    else if (auto* form = qobject_cast<TWeightForm*>(w))
        TWindowPrint::CopyToClipboard(form->contentSize(), [form](QPainter& p) { form->paint(p); });
}

void TConstraintForm::ConstraintsPrintClick() {
    printWidget(this, true);
}

void TConstraintForm::LocalWeightsPrintClick() {
    printWidget(m_localWeights, false);
}

void TConstraintForm::GlobalWeightsPrintClick() {
    // m_net may be null, in which case printWidget gets a null widget and does nothing.
    printWidget(m_net ? m_net->weightForm() : nullptr, false);
}

void TConstraintForm::ConstraintsToClipboardClick() {
    copyWidget(this, true);
}

void TConstraintForm::LocalweightsToClipboardClick() {
    copyWidget(m_localWeights, false);
}

void TConstraintForm::GlobalWeightsToClipboardClick() {
    copyWidget(m_net ? m_net->weightForm() : nullptr, false);
}

// Uses the saved width instead of the widget's current size, so output does not depend on how the
// window is resized or scrolled.
QSize TConstraintForm::contentSize() const {
    return QSize(m_savedWidth, m_nextTop);
}

void TConstraintForm::paintHeadingAndLegend(QPainter& p) {
    p.save();
    // Clears the whole content area, not just the heading, so this has to run before buttons and
    // bars are drawn.
    p.fillRect(QRect(QPoint(0, 0), contentSize()), Qt::white);
    p.setFont(elicit::HeadingFont());
    p.setPen(Qt::black);
    auto text = [&p](QPoint at, const QString& s) {
        const QSize sz = labelSize(s);
        p.drawText(QRect(at, sz), Qt::AlignLeft | Qt::AlignTop, s);
    };
    text(QPoint(19, 3), m_label1);
    if (m_label4Visible)
        text(m_label4Pos, m_label4);
    p.setPen(QPen(Qt::black, 1));
    if (m_shape1Visible) {
        p.setBrush(m_shape1Color);
        // A one pixel outline reaches one pixel beyond the given width and height; shrinking both
        // by one keeps the swatch within its 65 by 15 rectangle.
        p.drawRect(m_shape1.adjusted(0, 0, -1, -1));
        if (m_shape3Visible) {
            // The pattern brush leaves its gaps transparent, so the colour painted just before
            // shows through the hatch.
            p.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
            p.drawRect(m_shape1.adjusted(0, 0, -1, -1));
        }
    }
    p.setBrush(m_shape2Color);
    p.drawRect(m_shape2.adjusted(0, 0, -1, -1));
    if (m_label2Visible)
        text(m_label2Pos, m_label2);
    text(m_label3Pos, m_label3);
    p.restore();
}

// Paints from back to front: background and legend, then buttons, then bars. The buttons are drawn
// by hand because painting through this painter does not render child widgets.
void TConstraintForm::paint(QPainter& p) {
    paintHeadingAndLegend(p);
    p.save();
    p.setFont(elicit::HeadingFont());
    for (QPushButton* b : {m_doneButton, m_clearButton}) {
        const QRect r = b->geometry();
        p.setPen(QPen(Qt::gray, 1));
        p.setBrush(QColor(240, 240, 240));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, b->text());
    }
    p.restore();
    for (TBar* bar : m_bars) {
        p.save();
        // Each bar paints in its own coordinates. The surrounding save and restore undo the shift,
        // otherwise the offsets would add up from bar to bar.
        p.translate(bar->pos());
        bar->paint(p, true);
        p.restore();
    }
}
