/*
 * Builds a criterion's node, keeps its ordered children and reacts to clicks. A click is handled
 * by the base class first and then by the current tool mode, which may open the statement window
 * or cut the node's links. Links are cut through the net, not by editing the lists here. Interval
 * ends and ambiguity are fetched from the net and its model, so the node stores no results of its
 * own.
 */
#include "editor/tgoal.h"

#include "app/tmainform.h"
#include "editor/editorglobals.h"
#include "editor/tlevel.h"
#include "editor/tnet.h"
#include "elicitation/tconstraintform.h"
#include "model/ahpgoal.h"
#include "model/ahphierarchy.h"

#include <QLabel>
#include <QPainter>

TGoal::TGoal(TNet* owner, TLevel* column, int x, int y, const QString& name)
    : TGraf(owner, column, x, y) {
    // The x given is the centre, so half of the width of 90 is taken off: a centre at 200 puts the
    // left edge at 155.
    SetNodeLeft(x - 45);
    resize(90, BoxHeight);
    m_client->resize(width() - 2, BoxHeight - 2);
    m_boxColor = Qt::white;
    m_kindName = QStringLiteral("Criterion");
    m_intervalBar->setBrushColor(AquaColor);
    m_ambiguityLabel = new QLabel(m_client);
    m_ambiguityLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ambiguityLabel->setFont(nodeFont());
    m_ambiguityLabel->move(width() - 20, m_textLabel->y());
    m_ambiguityLabel->setVisible(owner->ambiguityShown());
    m_barShown = owner->weightBarsShown();
    if (!m_barShown)
        setWeightBarShown(false);

    // Without a name the node is never registered with the net and named() stays false.
    if (!TakeName(name, 'G'))
        return;
    owner->registerGoal(this);
    createLinkItems(objectName());
    SetUpperValue(1);
    SetLowerValue(0);
    m_named = true;
    show();
}

TGraf* TGoal::Child(int k) const {
    if (k < 1 || k > m_children.size())
        return nullptr;
    return m_children.at(k - 1);
}

// Returns a position from 1, or 0 when the node is not a child, since indexOf then gives -1.
int TGoal::ChildPosition(const TGraf* child) const {
    return int(m_children.indexOf(const_cast<TGraf*>(child))) + 1;
}

// Looks at the first child only, which relies on the children being all criteria or all
// alternatives.
bool TGoal::hasCriterionChildren() const {
    return !m_children.isEmpty() && m_children.first()->isGoal();
}

bool TGoal::hasAlternativeChildren() const {
    return !m_children.isEmpty() && !m_children.first()->isGoal();
}

void TGoal::UpdateAmbiguityLabel() {
    const double a = m_net->model()->GetAmbiguityIndex(key());
    m_ambiguityLabel->setText(QString::number(a, 'f', 1));
    m_ambiguityLabel->adjustSize();
}

void TGoal::UpdateChildBars() {
    for (TGraf* c : m_children)
        c->UpdateIntervalBar();
}

void TGoal::setWeightBarShown(bool shown) {
    m_barShown = shown;
    m_intervalBar->setVisible(shown);
    // A selected node keeps its present colours; only the visibility of the bar changes for it.
    if (m_net->SelectedNode() == this)
        return;
    setBoxColor(shown ? QColor(Qt::white) : AquaColor);
    m_intervalBar->setBrushColor(AquaColor);
}

// A criterion without a parent has the full range from 0 to 1. Otherwise the bound belongs to the
// parent, which is asked by child position, so the second child reads entry 2.
double TGoal::GetIntervalEnd(bool lower) const {
    if (!m_superGoal)
        return lower ? 0.0 : 1.0;
    return m_net->closureBound(m_superGoal, m_superGoal->ChildPosition(this), lower);
}

void TGoal::NodeClick() {
    TGraf::NodeClick();
    switch (currentToolMode()) {
    case tmWeighting:
        if (ChildCount() > 1) {
            TConstraintForm* current = TConstraintForm::Current();
            // A window that is already current for this net and criterion is left alone instead of
            // being opened again.
            if (!(current && current->net() == m_net && current->criterionKey() == key()))
                openStatementWindow();
        }
        break;
    case tmDisconnect:
        DisconnectAll();
        break;
    default:
        break;
    }
}

void TGoal::NodeDblClick() {
    if (ChildCount() > 1)
        openStatementWindow();
    m_net->setModified(true);
}

void TGoal::openStatementWindow() {
    TConstraintForm* w = TConstraintForm::Open(m_net, key());
    if (w && TMainForm::instance())
        TMainForm::instance()->setCurrentStatementWindow(w);
}

void TGoal::DisconnectAll() {
    if (!m_children.isEmpty()) {
        if (m_children.first()->isGoal()) {
            // The first child is taken each time because the list shrinks as links are cut. The
            // count fixed beforehand ends the loop even if a call leaves the list unchanged.
            const int n = ChildCount();
            for (int i = 0; i < n && !m_children.isEmpty(); ++i)
                m_net->DisconnectCriteria(this, static_cast<TGoal*>(m_children.first()));
        } else {
            m_net->DisconnectFromAlternatives(this);
        }
    }
    // The link upwards is cut last, after all links to children.
    if (m_superGoal)
        m_net->DisconnectCriteria(m_superGoal, this);
}

void TGoal::RestoreColors() {
    m_intervalBar->setBrushColor(AquaColor);
    setBoxColor(m_barShown ? QColor(Qt::white) : AquaColor);
}

void TGoal::paintNode(QPainter& p) const {
    TGraf::paintNode(p);
    // isVisibleTo asks whether the label was hidden within this node, so it also works while the
    // window itself is not on screen.
    if (!m_ambiguityLabel->isVisibleTo(const_cast<TGoal*>(this)))
        return;
    // The label's geometry is relative to the client widget, so this rectangle, in the coordinates
    // of the node's parent, serves both as clip and as offset for the text.
    const QRect client(geometry().topLeft() + m_client->pos(), m_client->size());
    p.save();
    p.setClipRect(client);
    p.setFont(m_ambiguityLabel->font());
    p.setPen(Qt::black);
    p.drawText(m_ambiguityLabel->geometry().translated(client.topLeft()),
               Qt::AlignLeft | Qt::AlignTop, m_ambiguityLabel->text());
    p.restore();
}
