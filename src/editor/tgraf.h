// Node controls of the model window: the common base TGraf, its interval bar and drop band.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class TNet;
class TLevel;
class TDDEObject;
class TDDEReal;
class TNodeRow;

// The coloured bar inside a node box; draws a filled rectangle, nothing else.
class TShapeOwn : public QWidget {
    Q_OBJECT
public:
    explicit TShapeOwn(QWidget* parent);
    void setBrushColor(const QColor& c);
    QColor brushColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
};

// The invisible band around a node (90 x 32, 8 pixels above and below the box) that
// accepts drops of its own node only. It is kept beneath every node of the window.
class TSafeArea : public QWidget {
    Q_OBJECT
public:
    TSafeArea(TNet* owner, int left, int top);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// A node box: 16 pixels high, a one-pixel frame around a client area in which the bar
// and the labels stand (child positions are relative to that client area, as the bar
// and label arithmetic assumes).
class TGraf : public QWidget {
    Q_OBJECT
public:
    static constexpr int BoxHeight = 16;

    ~TGraf() override;

    TNet* net() const { return m_net; }
    // The key ("G3", "A7" or the key read from a file); also the Qt object name.
    std::string key() const { return objectName().toStdString(); }
    QString KindName() const { return m_kindName; }
    QString DisplayName() const { return m_displayName; }
    TLevel* Level() const { return m_level; }
    void setLevel(TLevel* level) { m_level = level; }
    TSafeArea* SafeArea() const { return m_safeArea; }
    QLabel* TextLabel() const { return m_textLabel; }
    TShapeOwn* IntervalBar() const { return m_intervalBar; }
    QColor boxColor() const { return m_boxColor; }
    void setBoxColor(const QColor& c);

    // Linkable items of the node, in the order Name, Lower, Upper (nullptr until named).
    // The row is owned by the window's criterion or alternative link list.
    TNodeRow* LinkItems() const { return m_row; }
    TDDEReal* LowerItem() const;
    TDDEReal* UpperItem() const;
    TDDEObject* NameItem() const;

    // Asks for a display name of at most 8 characters; false when cancelled or empty.
    bool PromptName(QString& value);
    void SetDisplayName(const QString& text);
    void SetNodeTop(int top);
    void SetNodeLeft(int left);
    void SetUpperValue(double v);
    // Values not above the kind's threshold (0.001 criteria, 0.00001 alternatives) publish 0.
    void SetLowerValue(double v);

    // The ends of the interval the bar shows.
    virtual double GetIntervalEnd(bool lower) const = 0;
    virtual void NodeClick();
    virtual void NodeDblClick() {}
    virtual void DisconnectAll() = 0;
    virtual void UpdateIntervalBar();
    virtual void RestoreColors() = 0;
    virtual bool isGoal() const = 0;
    // Lime box and bar: the first node of a pending connection.
    void showSelected();

    // Draws the box as it stands on screen, at its own position in the model window.
    virtual void paintNode(QPainter& p) const;

protected:
    TGraf(TNet* owner, TLevel* column, int x, int y);
    // Creates the three linkable items "Name", "Lower", "Upper" + suffix and registers them.
    void createLinkItems(const QString& suffix);
    // A node whose naming failed: its column lets it go and it stays out of every list.
    void discard();
    // Names a node being created: with an empty name the user is asked for a caption and a new
    // key of the kind ('G' criterion, 'A' alternative) is added to the model; otherwise the node
    // shows the model object with that key. False, the node discarded, when the user cancels
    // or the key is refused (the reason shown).
    bool TakeName(const QString& name, char kind);
    void setNameItem(const QString& name);

public:
    // Frees the node's linkable items (they leave the window's link list).
    void releaseLinkItems();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

    double lowerThreshold() const;

    TNet* m_net;
    TLevel* m_level;
    TSafeArea* m_safeArea;
    QWidget* m_client;
    QLabel* m_textLabel;
    TShapeOwn* m_intervalBar;
    QString m_kindName;
    QString m_displayName;
    QColor m_boxColor = Qt::white;
    TNodeRow* m_row = nullptr;

private:
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_pressWasDouble = false;
};
