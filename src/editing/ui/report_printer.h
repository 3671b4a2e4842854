// Printing an editing model's message as its HTML report: a hidden viewer on
// the setup form lays the report out in pages, each headed by the patient's
// name on the left and the user who printed it on the right; either the
// preview is shown or the pages are printed.
//
//   PrintReport(model, &setupForm, /*preview=*/true);
#pragma once

#include <QString>

class QPainter;
class QPrinter;
class QRectF;
class QWidget;

namespace qv {

class THL7EditingModel;

// The page header: Arial 8, "Patient: " and the patient's name at the
// left, " Printed by: " and the logged-in user's provider at the right.
void PaintReportHeader(QPainter& painter, const QRectF& band, const QString& patient, const QString& printedBy);

// Preview: the print preview, unless its first layout was cancelled.
// Otherwise pages 1 to 100 go to Printer (the default printer when none is
// given). Answers false when there was nothing to print or printing failed.
bool PrintReport(THL7EditingModel& model, QWidget* setupForm, bool preview, QPrinter* printer = nullptr);

}  // namespace qv
