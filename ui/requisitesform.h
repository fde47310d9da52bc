// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/requisites.h"

#include <QWidget>

#include <vector>

class QLineEdit;

// A party's details as labelled fields, each named «<prefix>.<member>»
// (contractor.inn, customer.bik). A number of the wrong count of digits
// turns its field red and says why in its tooltip.
class RequisitesForm : public QWidget
{
    Q_OBJECT

public:
    RequisitesForm(const QString &prefix, const Requisites &details, QWidget *parent = nullptr);

    // The details the fields give, trimmed; none while a number is wrong.
    std::optional<Requisites> details() const;
    // The first field whose number is wrong; none when all hold.
    QLineEdit *firstWrong() const;

private:
    std::vector<QLineEdit *> m_fields; // in Requisites::members()' order
};
