#pragma once
// One drawing routine for the report: the printer, a PDF and the report
// picture all go through it, each with its own layout table.

#include <QImage>
#include <QList>
#include <QString>

#include "output/report_layout.h"
#include "output/report_values.h"

class QPainter;
class QPagedPaintDevice;

namespace output {

// The face reports are printed in: a Ming (Song) face whose line spacing fits
// the page's bands and whose text a PDF reader can search.
QString reportFontFamily();

// Paints the report with painter, whose origin is the page origin (inside the
// margins) and whose unit is the layout's unit. A report text too long for its
// band steps down in size until it fits; the lines that do not fit even at the
// smallest size go on to further pages of pages (each repeating the title,
// the patient's name, sex, age and examination date, and the caption of the
// text it continues, marked "（续）"), every page then numbered
// "第N页/共M页". Without pages only the first page is painted.
void paintReport(QPainter& painter, const ReportLayout& layout, const ReportValues& values,
                 QPagedPaintDevice* pages = nullptr);

// How many pages the report of values takes on layout.
int reportPageCount(const ReportLayout& layout, const ReportValues& values);

// Scales painter so that one unit is 0.01 mm on its device.
void useHundredthsOfMillimetre(QPainter& painter);

// The printed page of values as a PDF file (vector text with its fonts
// embedded, the picture at full resolution). False with a reason when the
// file cannot be written.
bool writeReportPdf(const QString& path, Paper paper, const ReportValues& values,
                    QString* reason = nullptr);

// The 570 x 770 report pictures on white: the first, then one for each
// further page the texts need (laid out as the printed page's further pages).
QList<QImage> renderReportPictures(const ReportValues& values);
// The first of them.
QImage renderReportPicture(const ReportValues& values);

// Texts longer than any report's pages can hold (tens of times a full
// page) are refused before they are laid out, which would take minutes:
// empty when the values fit, otherwise the reason for the user.
constexpr int kLongestReportText = 20000;
QString reportTooLongReason(const ReportValues& values);

// Saves the report picture as a JPEG (quality 100) at path, whole or not at
// all; reason, when given, says why not. format "png" writes it losslessly
// instead (for looking at the layout).
bool writeReportPicture(const QString& path, const QImage& picture, QString* reason = nullptr,
                        const char* format = "jpg");

// Title x on layout for a title of so many GBK bytes, and whether it takes
// the large size.
int titleX(const ReportLayout& layout, int titleBytes);
bool titleIsLarge(const ReportLayout& layout, int titleBytes);

// The logo rectangle for a placement: the built-in logo at the layout's
// place, an own logo moved and enlarged by its offsets.
QRect logoRect(const ReportLayout& layout, const LogoPlacement& placement);

} // namespace output
