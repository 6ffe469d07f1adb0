// The model window's editing commands: selection, connections, the top criterion, removal.
#include "editor/editorglobals.h"
#include "editor/talternative.h"
#include "editor/tgoal.h"
#include "editor/tlevel.h"
#include "editor/tnet.h"
#include "elicitation/tconstraintform.h"
#include "exchange/tddeobjectlist.h"
#include "exchange/tvalueconstraint.h"
#include "exchange/tweightconstraint.h"
#include "model/ahphierarchy.h"
#include "results/tdominanceform.h"
#include "results/tweightform.h"

#include <QMessageBox>

// A first click selects; the next one, with a selection standing, links the two nodes. ConnectPair
// ends by deselecting, so clicks work in pairs, and a second click on the selected node links
// nothing and just deselects it.
void TNet::NodeClicked(TGraf* n) {
    if (!m_selectedNode)
        SelectNode(n);
    else
        ConnectPair(m_selectedNode, n);
}

void TNet::SelectNode(TGraf* n) {
    if (m_selectedNode)
        m_selectedNode->RestoreColors();
    m_selectedNode = n;
    if (n)
        n->showSelected();
}

// Climbs to the parentless ancestor; g must not be null. The loop ends only while the parent links
// form no cycle, which the rootOf test in ConnectPair keeps out.
static TGoal* rootOf(TGoal* g) {
    while (g->SuperGoal())
        g = g->SuperGoal();
    return g;
}

// Click order does not count: the node further left becomes the parent, so the x position carries
// the direction of the link.
void TNet::ConnectPair(TGraf* a, TGraf* b) {
    TGraf* l = a;
    TGraf* r = b;
    if (b->x() < a->x()) {
        l = b;
        r = a;
    }
    auto* lg = qobject_cast<TGoal*>(l);
    auto* rg = qobject_cast<TGoal*>(r);
    if (lg && !r->isGoal()) {
        // One click on an alternative attaches the criterion to all of them, so this is done only
        // while it has no children of either kind.
        if (lg->ChildCount() == 0)
            ConnectToAlternatives(lg);
    } else if (lg && rg && !rg->SuperGoal() && l->x() != r->x()) {
        // A criterion rates alternatives or weighs sub-criteria, never both; and a criterion
        // cannot become a descendant of itself (criteria may have been dragged sideways).
        if (!lg->hasAlternativeChildren() && rootOf(lg) != rg)
            ConnectCriteria(lg, rg);
    }
    SelectNode(nullptr);
}

void TNet::ConnectCriteria(TGoal* p, TGoal* c) {
    // The limit is tested before the first change, so a refusal leaves model, controls and records
    // as they were.
    if (p->ChildCount() >= MaxChildren) {
        showPlainMessage(this, QStringLiteral("Maximum number of subgoals is ") +
                                   QString::number(MaxChildren));
        return;
    }
    // While loading, Link, Calculation and refreshResults are skipped, but the controls, the top
    // criterion and the ratio records are still set up.
    if (!m_loading) {
        closeStatementWindow();
        m_model->Link(p->key(), c->key());
    }
    UpdateTopGoal(p);
    c->setSuperGoal(p);
    p->appendChild(c);
    const int n = p->ChildCount();
    if (!m_loading) {
        m_model->Calculation();
        refreshResults();
    }
    // c is already the last child, at position n, so stopping before n avoids a pair with itself.
    // A third child gets records for positions 3 and 1, then 3 and 2.
    for (int i = 1; i < n; ++i)
        addRatioRecord(p, c, n, p->Child(i), i);
    update();
}

void TNet::ConnectToAlternatives(TGoal* g) {
    if (!m_loading)
        closeStatementWindow();
    UpdateTopGoal(g);
    m_autoConnect = true;
    for (int k = 1; k <= m_alternativeControls.size(); ++k) {
        TAlternative* a = m_alternativeControls.at(k - 1);
        a->appendParent(g);
        g->appendChild(a);
        addValueRecord(g, a, k);
    }
    // Each unordered pair gets one record, lower number first: three alternatives give 1-2, 1-3
    // and 2-3.
    for (int i = 1; i <= m_alternativeControls.size(); ++i)
        for (int j = i + 1; j <= m_alternativeControls.size(); ++j)
            addRatioRecord(g, AlternativeAt(i), i, AlternativeAt(j), j);
    if (!m_loading)
        refreshResults();
    update();
}

void TNet::JoinAlternative(TAlternative* a) {
    if (!m_autoConnect || m_alternativeControls.isEmpty())
        return;
    // The count plus one is right only while a is not yet in m_alternativeControls, so this must
    // run before a is added there.
    const int number = int(m_alternativeControls.size()) + 1;
    const QList<TGoal*> parents = m_alternativeControls.first()->Parents();
    for (TGoal* c : parents) {
        if (!m_loading)
            closeStatementWindow();
        a->appendParent(c);
        c->appendChild(a);
        addValueRecord(c, a, number);
        // Every pair of a criterion's alternatives has its ratio record, joined or not.
        for (int i = 1; i < number; ++i)
            if (TAlternative* other = AlternativeAt(i); other && c->ChildPosition(other) > 0)
                addRatioRecord(c, other, i, a, number);
    }
    update();
}

void TNet::UpdateTopGoal(TGoal* g) {
    // Only a criterion without a parent can head the tree.
    g = rootOf(g);
    // The leftmost root wins. Two different roots at the same x leave the choice open, so there is
    // no top criterion until the next update picks one.
    if (!m_topGoal || g->x() < m_topGoal->x())
        ChangeTopGoal(g);
    else if (g->x() == m_topGoal->x() && g != m_topGoal)
        ChangeTopGoal(nullptr);
}

void TNet::ChangeTopGoal(TGoal* g) {
    m_topGoal = g;
    if (g)
        m_model->SetTopGoal(g->key());
    else
        m_model->ClearTopGoal();
    if (m_weightWindow) {
        m_weightWindow->setCriterion(g ? g->key() : std::string());
        if (!m_loading)
            m_weightWindow->Refresh();
    }
    if (m_dominanceWindow && !m_loading)
        m_dominanceWindow->ResetDominance();
}

void TNet::DisconnectCriteria(TGoal* p, TGoal* c) {
    closeStatementWindow();
    if (p == m_topGoal)
        ChangeTopGoal(c);
    c->setSuperGoal(nullptr);
    p->removeChild(c);
    m_model->Unlink(p->key(), c->key());
    // Must follow removeChild: the helper walks p's remaining children and refreshes their rows at
    // their new positions.
    removeRatioRecordsOf(p, c);
    m_model->Calculation();
    refreshResults();
    update();
}

void TNet::DisconnectFromAlternatives(TGoal* g) {
    closeStatementWindow();
    // The list is kept aside until both kinds of records are gone, since their keys are built from
    // the children; g's own list is emptied last.
    const QList<TGraf*> children = g->Children();
    for (TGraf* child : children)
        if (auto* a = qobject_cast<TAlternative*>(child))
            a->removeParent(g);
    // A pair's record is stored under one order of the two keys, so the loops visit both orders.
    for (TGraf* a : children)
        for (TGraf* b : children)
            if (a != b)
                m_ratioLinks.remove(g->key() + a->key() + b->key());
    for (TGraf* a : children)
        m_valueLinks.remove(g->key() + a->key());
    g->clearChildren();
    refreshResults();
    update();
}

void TNet::DisconnectAlternative(TAlternative* a) {
    closeStatementWindow();
    const QList<TGoal*> parents = a->Parents();
    // The alternative leaves its criteria but stays in m_alternativeControls, so the numbers of
    // the others do not change.
    for (TGoal* c : parents) {
        c->removeChild(a);
        m_valueLinks.remove(c->key() + a->key());
        for (TAlternative* b : m_alternativeControls) {
            if (b == a)
                continue;
            m_ratioLinks.remove(c->key() + a->key() + b->key());
            m_ratioLinks.remove(c->key() + b->key() + a->key());
        }
    }
    a->clearParents();
    update();
}

void TNet::queueRemoval(TGraf* n) {
    if (m_removalQueue.contains(n))
        return;
    // A hidden node must not stay selected, or the next click would connect to it.
    if (m_selectedNode == n)
        SelectNode(nullptr);
    m_removalQueue.append(n);
    n->hide();
}

void TNet::ProcessRemovalQueue() {
    if (m_removalQueue.isEmpty())
        return;
    // The queue is copied and emptied first, so a removal queued while the loop runs neither
    // disturbs it nor gets lost, but waits for the next call.
    const QList<TGraf*> queue = m_removalQueue;
    m_removalQueue.clear();
    for (TGraf* n : queue) {
        if (auto* g = qobject_cast<TGoal*>(n))
            RemoveCriterion(g);
        else if (auto* a = qobject_cast<TAlternative*>(n))
            RemoveAlternative(a);
    }
    update();
}

void TNet::RemoveCriterion(TGoal* g) {
    // Links are cut first, while the model still knows the criterion's key.
    g->DisconnectAll();
    g->clearChildren();
    if (TConstraintForm* c = TConstraintForm::Current();
        c && c->net() == this && c->criterionKey() == g->key())
        c->close();
    m_model->DeleteGoal(g->key());
    m_goalControls.removeAll(g);
    if (m_topGoal == g)
        ChangeTopGoal(nullptr);
    if (m_selectedNode == g)
        m_selectedNode = nullptr;
    g->releaseLinkItems();
    // Giving up this reference may end the column, so the node's pointer to it is cleared right
    // after and cannot be released twice.
    if (TLevel* level = g->Level())
        level->Release();
    g->setLevel(nullptr);
    g->hide();
    // Deletion waits for the event loop, so handlers of this widget that are still on the call
    // stack can finish.
    g->deleteLater();
    m_model->Calculation();
    refreshResults();
}

void TNet::RemoveAlternative(TAlternative* a) {
    a->DisconnectAll();
    m_model->DeleteAlternative(a->key());
    // Taken out before the rows are refreshed below, because an alternative's number is its
    // position in this list.
    m_alternativeControls.removeAll(a);
    if (m_selectedNode == a)
        m_selectedNode = nullptr;
    m_model->Calculation();
    if (m_weightWindow) {
        m_weightWindow->BuildBars();
        m_weightWindow->UpdateBars();
    }
    if (m_dominanceWindow)
        m_dominanceWindow->ResetDominance();
    a->releaseLinkItems();
    a->clearParents();
    if (TLevel* level = a->Level())
        level->Release();
    a->setLevel(nullptr);
    a->hide();
    a->deleteLater();
    // The later alternatives moved up one number: their rows follow by key.
    for (int i = 0; i < m_valueLinks.count(); ++i)
        m_valueLinks.row(i)->Refresh();
    for (int i = 0; i < m_ratioLinks.count(); ++i)
        m_ratioLinks.row(i)->Refresh();
    refreshResults();
}

void TNet::addValueRecord(TGoal* g, TAlternative* a, int k) {
    m_valueLinks.add(std::make_unique<TValueConstraint>(*this, g->key(), a->key(), k));
}

void TNet::addRatioRecord(TGoal* g, TGraf* a, int ia, TGraf* b, int ib) {
    m_ratioLinks.add(
        std::make_unique<TWeightConstraint>(*this, g->key(), a->key(), ia, b->key(), ib));
}

void TNet::removeRatioRecordsOf(TGoal* p, TGoal* c) {
    // ConnectCriteria puts the newer child first: children A, B and C have the records BA, CA and
    // CB, so removing B needs both key orders.
    for (TGraf* s : p->Children()) {
        m_ratioLinks.remove(p->key() + c->key() + s->key());
        m_ratioLinks.remove(p->key() + s->key() + c->key());
    }
    // The later children moved up one position: the remaining rows follow by key.
    for (TGraf* s : p->Children())
        for (TGraf* t : p->Children())
            if (TDDEObjectList* row = m_ratioLinks.find(p->key() + s->key() + t->key()))
                row->Refresh();
}

void TNet::RefreshValueRecord(TGoal* g, int k) {
    // The record is found by its key, criterion key followed by the alternative's key.
    if (TAlternative* a = AlternativeAt(k))
        if (TDDEObjectList* row = m_valueLinks.find(g->key() + a->key()))
            row->Refresh();
}

// i and j are child positions, and a position without a child ends the call. Either key order may
// hold the record, so both are looked up.
void TNet::RefreshRatioRecords(TGoal* g, int i, int j) {
    TGraf* a = g->Child(i);
    TGraf* b = g->Child(j);
    if (!a || !b)
        return;
    if (TDDEObjectList* row = m_ratioLinks.find(g->key() + a->key() + b->key()))
        row->Refresh();
    if (TDDEObjectList* row = m_ratioLinks.find(g->key() + b->key() + a->key()))
        row->Refresh();
}

AhpHierarchy& TNet::ConstraintModel() {
    return *m_model;
}

DdeServerTopic* TNet::ConstraintTopic() {
    return m_topic.get();
}

// Falls back from the control to the model object and then to the key itself, so an unknown key
// still gives a text.
std::string TNet::DisplayName(const std::string& key) const {
    if (TGraf* n = FindNodeControl(key))
        return n->DisplayName().toStdString();
    if (AhpObject* o = m_model->FindObject(key))
        return o->Caption;
    return key;
}

void TNet::StatementsChanged(const std::string& criterionKey) {
    if (m_weightWindow)
        m_weightWindow->UpdateBars();
    refreshAlternativeItems();
    if (m_dominanceWindow)
        m_dominanceWindow->UpdateDominance();
    // A key without a criterion control skips this part, as qobject_cast passes null through; the
    // windows above are updated all the same.
    if (auto* g = qobject_cast<TGoal*>(FindNodeControl(criterionKey))) {
        g->UpdateChildBars();
        g->UpdateAmbiguityLabel();
        UpdateChildWeightItems(g);
    }
}

void TNet::ShowMessage(const std::string& text) {
    // exec runs its own event loop, so another message can arrive while the box is open; it is
    // dropped, not queued.
    if (m_showingMessage)
        return;
    m_showingMessage = true;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kelvra"), QString::fromStdString(text),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    m_showingMessage = false;
}
