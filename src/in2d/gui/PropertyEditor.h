#pragma once

#include "ovk/ListModel.h"
#include "ovk/PropertyEditor.h"

namespace in2d {

/// The property rows of the plane model.
class ListModel : public ovk::ListModel {
    Q_OBJECT
public:
    explicit ListModel(ovk::PropertyEditor* editor = nullptr) : ovk::ListModel(editor) {}
};

/// The plane model's property editor dock: its rows come from an in2d::ListModel.
class PropertyEditor : public ovk::PropertyEditor {
    Q_OBJECT
public:
    explicit PropertyEditor(QWidget* mainWindow) : ovk::PropertyEditor(mainWindow, new ListModel()) {}
};

} // namespace in2d
