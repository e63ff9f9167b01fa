#pragma once

#include <QDateTimeEdit>

// The editor's date and time field: the locale's short date and time in hours and minutes, on a
// zone-free wall time. Typing the first letter of the locale's AM or PM text in that part sets
// it, which QDateTimeEdit alone does not do.
class EditorStartPicker : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit EditorStartPicker(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
