/*
 * Writes the report's free-body section: a picture, where one can be made, and a table of face
 * forces and equilibrium terms for each moving block of the report scenario. Control runs from the
 * scenario's state to its list of solids, then block by block from picture file to table. The
 * scenario has to be settled before the solids are read, as that step can build them. Forces,
 * terms and sums arrive from each solid as finished strings and are only laid out here.
 */
#include "dlo/Solid.h"
#include "in2d/MovingBlock.h"
#include "in2d/Project.h"
#include "in2d/ReportData.h"
#include "in2d/Scenario.h"
#include "kfx/app/Application.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/report/ReportGenerator.h"
#include "kfx/report/ReportPictures.h"
#include "kfx/report/ReportTable.h"
#include "kfx/units/Units.h"
#include "kfxcore/Compare.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace in2d {

using kfx::ReportTable;
using kfx::ReportTableCell;
using kfx::ReportTableRow;
using kfx::ReportTextPart;

// Writes nothing unless the report scenario is an ult::LoadCase: the cast gives null for another
// kind and for no scenario. When the status is not 0, the plane's viewed deformation is set to 0
// and stays so on return.
void ReportData::writeFreeBodyDiagrams() {
    auto* scenario = dynamic_cast<ult::LoadCase*>(reportScenario());
    if (!scenario)
        return;
    // The blocks are built for a solved scenario that has none yet; otherwise the mechanism is
    // shown undeformed, so that the faces are where the model has them.
    if (scenario->status() == 0)
        scenario->updateStatus();
    else
        plane().viewDeformation(0.0);
    // Read after the status step: a count taken earlier could miss blocks that the update builds.
    auto* solids = scenario->solids();
    if (!solids || solids->count() == 0)
        return;

    // Output starts after the early returns, so a scenario without solids gets no heading. Solids
    // of which none is a moving block still give the heading and the note.
    write(tr("Free-Body Diagrams"), sectionHeadingStyle);
    // The units go in before the scenario's name, so that a name holding "#L" stays as typed.
    write(
        unitText(
            "(%1; normal and shear forces are reported as total forces in #F per #L width which include the "
            "effects of water pressures; angles in degrees [clockwise +ve, measured from horizontal], "
            "distances in #L)")
            .arg(scenario->name(), 0, QLatin1Char(' ')),
        unitNoteStyle);
    generator()->addLineBreak();
    generator()->addNewLine();

    const QLocale locale;
    // Either component is enough to add the seismic row, which then shows both directions.
    const bool seismic = isAcceleration(plane().seismicHorizontalAcceleration()) ||
                         isAcceleration(plane().seismicVerticalAcceleration());
    bool noPicturesSaid = false;
    int number = 0;
    for (kfx::Shape* shape : solids->elements()) {
        // Counted before the filter, so the number is the solid's place in the whole list: if only
        // the first and third move, the files are Solid1.png and Solid3.png.
        ++number;
        const auto* solid = dynamic_cast<const dlo::Solid*>(shape);
        if (!solid || !isMovingBlock(*solid))
            continue;

        const QString file =
            pictureFolder() + QStringLiteral("Solid") + locale.toString(number) + QStringLiteral(".png");
        const kfx::ReportPictures::Result picture = pictures().saveFreeBody(*solid, file);
        // A failed picture ends the whole section, not just this block; the message appears only
        // if the project has services.
        if (picture == kfx::ReportPictures::Result::Failed) {
            if (kfx::ApplicationServices* services = project().services())
                services->messageBox(tr("The image for Block") + locale.toString(number) +
                                         tr(" could not be created."),
                                     kfx::WarningMessage, kfx::OkButton);
            return;
        }
        if (picture == kfx::ReportPictures::Result::Saved) {
            std::unique_ptr<ReportTable> frame = newTable(false);
            // The picture stays on the page of its block's table: a page break between them left
            // the picture over the previous block's table.
            frame->setKeepWithNext(true);
            ReportTableRow* row = addRow(*frame, kfx::OrdinaryRow);
            std::unique_ptr<ReportTableCell> cell = createCell(QString(), kfx::AlignLeft);
            cell->setImage(file, 0);
            row->addCell(std::move(cell));
            generator()->addTable(frame.get());
        } else if (!noPicturesSaid) {
            write(tr("(No free-body pictures were made: this program draws no pictures here.)"),
                  blackNoteStyle);
            noPicturesSaid = true;
        }

        std::unique_ptr<ReportTable> table = newTable();
        setWidths(*table, {0.4f, 1, 1, 1, 1, 1, 1, 1});
        ReportTableRow* header = addRow(*table, kfx::HeaderRow);
        addCell(*header, tr("Face"));
        addCell(*header, tr("Start Point (x, y)"));
        addCell(*header, tr("End Point (x, y)"));
        const int text = ReportTextPart::TextFont, symbol = ReportTextPart::SymbolFont;
        const int onLine = ReportTextPart::OnLine;
        addParts(addCell(*header, QString()), {{tr("Angle ("), text, onLine},
                                               {QStringLiteral("q"), symbol, onLine},
                                               {QStringLiteral(")"), text, onLine}});
        addCell(*header, tr("Normal (N)"));
        addCell(*header, tr("Shear (S)"));
        // By the two headed formulas, a face at 30 degrees with N = 100 and S = 20 has a
        // horizontal term of 17.3 + 50 = 67.3 and a vertical term of -10 + 86.6 = 76.6.
        addParts(addCell(*header, QString()), {{tr("Horizontal Equilibrium Term:     "), text, onLine},
                                               {QStringLiteral("S.cos"), text, onLine},
                                               {QStringLiteral("q"), symbol, onLine},
                                               {QStringLiteral(" + N.sin"), text, onLine},
                                               {QStringLiteral("q"), symbol, onLine}});
        addParts(addCell(*header, QString()), {{tr("Vertical Equilibrium Term:     "), text, onLine},
                                               {QStringLiteral("-S.sin"), text, onLine},
                                               {QStringLiteral("q"), symbol, onLine},
                                               {QStringLiteral(" + N.cos"), text, onLine},
                                               {QStringLiteral("q"), symbol, onLine}});

        dlo::SolidReportData data;
        solid->getReportData(data);
        for (int i = 0; i < data.faceNames.size(); ++i) {
            // The face names set the number of rows. A shorter list gives empty cells instead of
            // an index out of range: with four names and three angles, the fourth angle is blank.
            const auto at = [i](const QStringList& list) { return i < list.size() ? list[i] : QString(); };
            addTextRow(*table,
                       {at(data.faceNames), at(data.startPoints), at(data.endPoints), at(data.angles),
                        at(data.normalForces), at(data.shearForces), at(data.horizontalTerms),
                        at(data.verticalTerms)},
                       kfx::OrdinaryRow);
        }
        // Five empty cells put the label under the shear column, so that the two values line up
        // with the equilibrium terms above them.
        const auto closingRow = [&](const QString& label, const QString& horizontal,
                                    const QString& vertical) {
            addTextRow(*table,
                       {QString(), QString(), QString(), QString(), QString(), label, horizontal, vertical},
                       kfx::OrdinaryRow);
        };
        closingRow(unitText("Self Weight (#F_L):"), QString(), data.selfWeight);
        if (seismic)
            closingRow(unitText("Seismic Body Forces (#F_L):"), data.seismicHorizontal, data.seismicVertical);
        // The sums are taken as the solid reports them, so leaving out the seismic row does not
        // change them.
        closingRow(tr("Sum:"), data.horizontalSum, data.verticalSum);
        generator()->addTable(table.get());
    }
}

} // namespace in2d
