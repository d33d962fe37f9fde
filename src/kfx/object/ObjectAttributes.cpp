/*
 * Adds the interface descriptors for an object's name and key to the class's attribute lists, as
 * the last step of describeAttributes.
 */
#include "kfx/object/ExplorerAttribute.h"
#include "kfx/object/Object.h"
#include "kfx/object/PEAttribute.h"

namespace kfx {

void Object::describeInterfaceAttributes(AttributeSet& lists) {
    auto* id = new PEAttribute<Object, QString>(&Object::shownName, &Object::setName, String::ID, "0_0_ID",
                                                "Identification text for each object.");
    id->setDynamic(true);
    id->filterFunction(&Object::showIdAttribute);
    lists.dynamicPE.push_back(id);

    // Takes the key getter and no setter, unlike the name above, which is written through setName.
    auto* key = new PEAttributeReadOnly<Object, int>(&Object::key, "Object Key", "0_1_20",
                                                     "Unique number of the object.");
    key->setDynamic(true);
    key->filterFunction(&Object::showKeyAttribute);
    lists.dynamicPE.push_back(key);

    // Uses the same accessors and filter as the first descriptor, so changing showIdAttribute
    // affects both lists.
    auto* explorerId =
        new ExplorerAttribute<Object, QString>(&Object::shownName, &Object::setName, String::ID, "0");
    explorerId->filterFunction(&Object::showIdAttribute);
    lists.dynamicExplorer.push_back(explorerId);
}

} // namespace kfx
