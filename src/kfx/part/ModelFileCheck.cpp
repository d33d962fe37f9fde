/*
 * Pushes one file through two rounds of opening and saving, where the text of the first save is
 * the input of the second round. In the first round the model is also walked, moved and stripped
 * of its lines before it is emptied. Opening builds parts from the elements under the document's
 * root, and the helpers after it reach sub-parts and shapes by walking down from the project's
 * part list. Faults gather as text in the result and do not stop the run, except a first save that
 * cannot be parsed.
 */
#include "kfx/part/ModelFileCheck.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/DomAttributes.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/object/XmlWriter.h"
#include "kfx/part/Ownership.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QSet>

#include <map>
#include <set>

namespace kfx {

namespace {

QString describe(const Object* o) {
    return QStringLiteral("%1 (key %2)").arg(o->className().toQString()).arg(o->key());
}

/// A fresh project, the application's open one from now on; the previous one is deleted.
Project& freshProject(Application& application) {
    auto* project = new Project();
    application.setProject(project);
    return *project;
}

/// Every part of the tree under the project's parts, parents before their sub-parts.
std::vector<Part*> allParts(Project& project) {
    std::vector<Part*> parts;
    std::set<const Part*> seen;
    // A growing work list stands in for recursion. The loop goes by index because appending
    // sub-parts may reallocate the vector and would invalidate iterators.
    std::vector<Part*> todo(project.parts.elements().begin(), project.parts.elements().end());
    for (std::size_t i = 0; i < todo.size(); ++i) {
        Part* p = todo[i];
        // The set keeps a part reached twice, or a cycle of parts, from being listed again and
        // looping forever.
        if (!p || !seen.insert(p).second)
            continue;
        parts.push_back(p);
        for (Part* sub : p->partsContainer()->elements())
            todo.push_back(sub);
    }
    return parts;
}

/// Every shape the parts hold.
std::vector<Shape*> allShapes(Project& project) {
    std::vector<Shape*> shapes;
    for (Part* part : allParts(project))
        for (BaseContainer<Shape>* c :
             {part->pointsContainer(), part->linesContainer(), part->facetsContainer(),
              part->solidsContainer(), part->shapesContainer()})
            for (Shape* s : c->elements())
                if (s)
                    shapes.push_back(s);
    return shapes;
}

/// Opens the document: each element under the root is a part of the project.
void open(Project& project, const QDomDocument& document, QStringList& faults) {
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        // Made as a read makes the parts it holds.
        auto* part = [] {
            // Lives only until the lambda returns, so it covers the creation of the part and is
            // gone before the tree is read.
            const ReadingPass building;
            return dynamic_cast<Part*>(Prototype::instance().create("kfx::Part"));
        }();
        if (!part)
            return;
        // The part joins the project only after its read, which reports to the project's run.
        ReadContext read;
        const ReadMessages messages(read, project.services());
        Project::readTree(*part, e, read);
        // Has to be tested before the project is set as parent below, which would hide where the
        // read had attached the part.
        if (part->parent())
            faults << QStringLiteral("%1 was attached by its file to %2 instead of the project")
                          .arg(describe(part), describe(dynamic_cast<const Object*>(part->parent())));
        part->parent(&project);
        part->activate();
        // A part missing from the list after activation would be reached by no later step, so it
        // is reported and deleted here.
        if (!project.parts.contains(part)) {
            faults << QStringLiteral("%1 was dropped from the project").arg(describe(part));
            delete part;
        }
    }
    // Runs once, after the last element, so that an object held by two different parts is noticed
    // too.
    std::vector<Object*> roots(project.parts.elements().begin(), project.parts.elements().end());
    for (const QString& fault : ownershipFaults(roots, &project))
        faults << QStringLiteral("after opening: ") + fault;
}

/// Looks at every shape as a redraw does.
void walk(Project& project) {
    for (Part* part : allParts(project))
        part->computeBoundingBox();
    // The results are discarded; what counts is that each query runs on each shape in the model's
    // present state.
    for (Shape* s : allShapes(project)) {
        (void)s->boundingBox();
        (void)s->centre();
        (void)s->numPoints();
        (void)s->definingPoints();
        s->update();
    }
}

QString save(Project& project) {
    QDomDocument document(Project::documentName());
    QDomElement root = document.createElement("project");
    document.appendChild(root);
    for (Part* p : project.parts.elements())
        root.appendChild(Project::writeTree(*p, document));
    return QString::fromUtf8(writeXmlDocument(document, 1));
}

/// Deletes every line as the user does, redrawing what is left after each.
void deleteLines(Project& project) {
    // The bound ends the loop even if a removed line were to stay in its container and be chosen
    // again.
    for (int guard = 0; guard < 10000; ++guard) {
        Shape* doomed = nullptr;
        // The search starts afresh each round, since a removal can change what is held or
        // observed. The break leaves only the inner loop, so a later part overrides an earlier
        // one: with free lines in the first and second of three parts, the second part's line goes
        // first.
        for (Part* part : allParts(project))
            for (Shape* s : part->linesContainer()->elements())
                if (s && s->holdCount() == 0 && !s->isObserved()) {
                    doomed = s;
                    break;
                }
        if (!doomed)
            break;
        doomed->remove();
        walk(project);
    }
}

/// Deletes the model: the lines and other shapes while their parts are alive (points that they
/// let go of and others still use go to the parts), then the points, then the parts.
void clear(Project& project) {
    // Round 0 empties lines and other shapes in all parts and skips points; round 1 visits all
    // three containers again, which also catches points handed to a part in between.
    for (int round = 0; round < 2; ++round)
        for (Part* part : allParts(project))
            for (Container<Shape>* c :
                 {part->linesContainer(), part->shapesContainer(), part->pointsContainer()}) {
                if (round == 0 && c == part->pointsContainer())
                    continue;
                while (c->count() > 0) {
                    Shape* s = c->at(c->count() - 1);
                    // Repeats until nothing is removed, so an entry listed twice is gone from the
                    // container before its object is deleted.
                    while (c->remove(s)) {
                    }
                    // Only a shape whose parent is this part is deleted; one that belongs
                    // elsewhere merely leaves the list.
                    if (s && s->parent() == static_cast<Parent*>(part)) {
                        s->clearParent();
                        delete s;
                    }
                }
            }
    // Iterates over a copy, because deleting a part may change the project's own list.
    for (Part* p : std::vector<Part*>(project.parts.elements()))
        delete p;
}

/// As an open reads a file: plain or compressed, within the limits of a project file.
bool readDocument(const QByteArray& bytes, QDomDocument& document) {
    return Project::parseProjectBytes(bytes, document);
}

} // namespace

namespace {
// Writes tags and attributes only, with nesting shown by one space of indent per level; text
// between tags does not enter the comparison.
void canonical(const QDomElement& element, std::map<QString, int>& rank, QString& out, int depth) {
    static const QSet<QString> references{"k", "P", "fP", "lP", "cMP", "iP", "thisObject"};
    out += QString(depth, QLatin1Char(' ')) + QLatin1Char('<') + element.tagName();
    std::map<QString, QString> sorted;
    for (const QDomAttr& a : domAttributes(element))
        sorted.emplace(a.name(), a.value());
    for (const auto& [name, value] : sorted) {
        QString text = value;
        bool isKey = false;
        value.toInt(&isKey);
        // Ranks count from 0 in order of first sight, attributes going by name with capitals
        // first. An element with k="812" and P="40" gives P="#0" and k="#1", and a later 812 is #1
        // again. A value that is no integer stays as it is.
        if (isKey && references.contains(name))
            text = QLatin1Char('#') +
                   QString::number(rank.emplace(value, static_cast<int>(rank.size())).first->second);
        out += QLatin1Char(' ') + name + QStringLiteral("=\"") + text + QLatin1Char('"');
    }
    out += QStringLiteral(">\n");
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        canonical(child, rank, out, depth + 1);
}
} // namespace

QString ModelFileCheck::canonicalKeys(const QString& text) {
    QDomDocument document;
    // Text that does not parse comes back unchanged, so two such texts are compared literally.
    if (!document.setContent(text))
        return text;
    std::map<QString, int> rank;
    QString out;
    canonical(document.documentElement(), rank, out, 0);
    return out;
}

ModelFileCheck ModelFileCheck::run(Application& application, const QByteArray& bytes) {
    ModelFileCheck result;
    XmlAttrib::clearFailures();
    XmlIO::clearUnrecognizedProperties();
    QDomDocument document;
    if (!readDocument(bytes, document)) {
        // Unreadable input still replaces the open project; opened stays false and no fault is
        // added.
        freshProject(application);
        return result;
    }
    result.opened = true;

    Project* project = &freshProject(application);
    open(*project, document, result.faults);
    walk(*project);
    Shape::translateAll(allShapes(*project), 1.5, -2.0, 0.25);
    walk(*project);
    // Saved after the move, so the second round reads the shifted coordinates, and before the
    // deletions, which would leave nothing to compare.
    result.firstSave = save(*project);
    deleteLines(*project);
    clear(*project);

    QDomDocument saved;
    if (!saved.setContent(result.firstSave)) {
        result.faults << QStringLiteral("the first save is no XML document");
        freshProject(application);
        return result;
    }
    // The earlier project is deleted by this call, so the pointer must be replaced before further
    // use.
    project = &freshProject(application);
    QStringList again;
    open(*project, saved, again);
    for (const QString& fault : again)
        result.faults << QStringLiteral("reopened: ") + fault;
    result.secondSave = save(*project);
    clear(*project);
    freshProject(application);
    // If an object has key 12 in one save and 57 in the other, both become #0 when they come
    // first.
    if (canonicalKeys(result.firstSave) != canonicalKeys(result.secondSave))
        result.faults << QStringLiteral("the second save differs from the first");
    XmlAttrib::clearFailures();
    XmlIO::clearUnrecognizedProperties();
    return result;
}

} // namespace kfx
