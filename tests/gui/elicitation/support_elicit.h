// Helpers of the statement window's widget tests: small models, mouse gestures on bars,
// answering message boxes, and the comparison with a saved and reloaded model.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class AhpHierarchy;
class QWidget;
class TBar;
class TConstraintForm;

// A model whose top criterion "G0" ("Goal") has `criteria` sub-criteria G1.. ("C1"..), each
// with the alternatives A1.. ("Alt1".."AltN") below it; calculated. Under PAIRS the top's
// statement window shows pairwise bars and every G1.. shows rating bars.
std::unique_ptr<AhpHierarchy> makeModel(int criteria, int alternatives);

// Collects the texts of the message boxes that open from now on and presses OK on each,
// from a zero-delay timer (no waiting on the clock).
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer();
    ~MessageBoxAnswerer();
    const QStringList& texts() const;
    struct State;

private:
    std::shared_ptr<State> m_state;
};

// The user's mouse on a bar, in bar coordinates: the press goes to the bar and, as with the
// toolkit's implicit grab, the moves and the release follow it there.
void pressOn(TBar* bar, QPoint pos);
void moveTo(TBar* bar, QPoint pos);
void releaseAt(TBar* bar, QPoint pos);
// Press at `from`, move one pixel at a time horizontally to `toX`, release there.
void dragHorizontally(TBar* bar, QPoint from, int toX);
// Types text into a box, presses Enter (the box keeps the focus).
void typeAndEnter(QWidget* edit, const QString& text);
// Moves the keyboard focus away from a box (Tab), so that it shows its edge's value again.
void leaveBox(QWidget* edit);

// Saves the model, reads it back and checks (with gtest assertions) that every statement of
// `key`, every implied bound, the ratings, the local weights shown by the window's local weight
// window and the value intervals of the top criterion equal what the reloaded model computes.
void expectMatchesReloaded(AhpHierarchy& model, const std::string& key, TConstraintForm& form);

// Renders a widget to PNG under $KELVRA_SHOT_DIR when that is set (for looking at the window).
void shoot(QWidget* w, const QString& name);
// The same for the whole screen: every visible top-level window at its place.
void shootScreen(const QString& name);
