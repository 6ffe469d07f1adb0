// The model tool window: six exclusive buttons that choose the editing mode.
#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

// The group holds the pressed state, and there is no separate mode field to keep in step with it.
// The buttons are child widgets, so Qt deletes them with the window.
class TModelToolBar : public QWidget {
    Q_OBJECT

public:
    explicit TModelToolBar(QWidget* parent = nullptr);

    QToolButton* AlternativeButton() const { return m_alternative; }
    QToolButton* CriteriaButton() const { return m_criteria; }
    QToolButton* ConnectButton() const { return m_connect; }
    QToolButton* RenameButton() const { return m_rename; }
    QToolButton* DisconnectButton() const { return m_disconnect; }
    QToolButton* RemoveButton() const { return m_remove; }

    // Mode of the button that is down.
    quint8 PressedMode() const;

    // These handlers are public so that code can choose a mode as a click does: they check the
    // button and pass its mode to the main form.
    void AlternativeButtonClick();
    void CriteriaButtonClick();
    void ConnectButtonClick();
    void RenameButtonClick();
    void DisconnectButtonClick();
    void RemoveButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // mode becomes the button's group id, so it must differ from button to button.
    QToolButton* addButton(const char* name, const QString& caption, int top, quint8 mode);

    QButtonGroup* m_group = nullptr;
    QToolButton* m_alternative = nullptr;
    QToolButton* m_criteria = nullptr;
    QToolButton* m_connect = nullptr;
    QToolButton* m_rename = nullptr;
    QToolButton* m_disconnect = nullptr;
    QToolButton* m_remove = nullptr;
};
