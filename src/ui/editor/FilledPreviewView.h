#pragma once

#include "model/Calendar.h"
#include "model/Instant.h"
#include "model/PlannedMessage.h"

#include <QWidget>

class QVBoxLayout;

// The editor's filled-text preview: for each text that will go out, whom it goes to, the text as
// they receive it and the notes on its names. It shows what FilledPreview computes.
class FilledPreviewView : public QWidget {
    Q_OBJECT

public:
    explicit FilledPreviewView(QWidget* parent = nullptr);

    void display(const PlannedMessage& message, Instant now, const Calendar& calendar);

private:
    void add(QWidget* widget);

    QVBoxLayout* m_entries;
};
