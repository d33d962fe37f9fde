#include "ObjectFixtures.h"

#include "kfx/app/Project.h"
#include "kfx/object/ReadContext.h"

#include <QDomDocument>
#include <set>
#include <thread>
#include <vector>

namespace {

using vtest::Thing;

class Keys : public vtest::ObjectTest {
protected:
    // Reads every element of the text as a Thing, applies them and renumbers, as an open does,
    // with the read's messages going to the application.
    std::vector<std::unique_ptr<Thing>> read(const QString& xml) {
        QDomDocument document;
        EXPECT_TRUE(document.setContent(xml));
        kfx::ReadContext context;
        const kfx::ReadContext::Running running(context);
        const kfx::ReadMessages messages(context, application.get());
        std::vector<std::unique_ptr<Thing>> things;
        kfx::Object::armZeroKeyWarning();
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement()) {
            things.emplace_back(new Thing());
            things.back()->readXml(e, true);
        }
        for (auto& thing : things)
            thing->applyXml();
        context.keys()->renumber(context.searchKey(), context.messages());
        return things;
    }
};

TEST_F(Keys, ListBasics) {
    kfx::List& list = *kfx::List::unplaced();
    Thing a;
    EXPECT_EQ(a.key(), 1);
    EXPECT_EQ(list.object(1), &a);
    EXPECT_EQ(list.object(0), nullptr);
    kfx::Object::setKeyRegistrationSuspended(true);
    Thing early;
    kfx::Object::setKeyRegistrationSuspended(false);
    EXPECT_EQ(early.keyField(), -1);
    EXPECT_EQ(early.key(), 0);
    early.registerKey();
    EXPECT_EQ(early.key(), 2);
}

// A pause suspends registration in its own list only; an inner pause gives the outer one's state
// back when it goes, and the list registers again once the outer one has gone.
TEST_F(Keys, ARegistrationPauseNestsAndHoldsOnlyItsOwnList) {
    kfx::Project project;
    kfx::List& loose = *kfx::List::unplaced();
    ASSERT_FALSE(loose.registrationSuspended());
    {
        const kfx::List::RegistrationPause outer(loose);
        {
            const kfx::List::RegistrationPause inner(loose);
            Thing during;
            EXPECT_EQ(during.keyField(), -1);
        }
        EXPECT_TRUE(loose.registrationSuspended()) << "the outer pause still holds";
        Thing after;
        EXPECT_EQ(after.keyField(), -1);
        // A read into the project registers in the project's list, which no pause holds.
        kfx::ReadContext read;
        read.setKeys(project.keys());
        const kfx::ReadContext::Running running(read);
        Thing taken;
        ASSERT_GT(taken.key(), 0);
        EXPECT_EQ(project.keys()->object(taken.key()), &taken);
    }
    EXPECT_FALSE(loose.registrationSuspended());
    Thing later;
    EXPECT_GT(later.key(), 0);
    EXPECT_EQ(loose.object(later.key()), &later);
}

TEST_F(Keys, DoubleRegistrationWarnsOnceAndLeavesNoStaleKey) {
    kfx::Project project; // the warning goes through the project that holds the object
    kfx::List& list = *project.keys();
    auto* a = new Thing();
    a->parent(&project);
    const int first = a->key();
    list.add(a);
    list.add(a);
    EXPECT_EQ(messenger.boxes.size(), 1);
    EXPECT_TRUE(messenger.boxes.front().contains("Object keys used in this file have become corrupted."));
    EXPECT_FALSE(list.isConsistent());
    delete a;
    for (int key = first; key <= first + 2; ++key)
        EXPECT_EQ(list.object(key), nullptr) << key;
    EXPECT_TRUE(list.isConsistent());
}

// Each project numbers its own objects. An object made outside a read is in no project and held
// by the list of such objects until it joins one: when its container takes it in, or, for what it
// holds, when its key is first asked. A reference taken before it joined still finds it.
TEST_F(Keys, AnObjectJoinsTheKeyListOfTheProjectItIsTakenInto) {
    kfx::Project first;
    kfx::Project second;
    ASSERT_NE(first.keys(), second.keys());
    kfx::List& unplaced = *kfx::List::unplaced();

    auto* made = new Thing();
    EXPECT_EQ(made->keyList(), &unplaced);
    const int looseKey = made->key();
    EXPECT_EQ(unplaced.object(looseKey), made);
    const kfx::ObjectRef before(made);
    made->parent(&first);
    EXPECT_EQ(made->keyList(), first.keys().get());
    EXPECT_EQ(first.objectOfKey(made->key()), made);
    EXPECT_EQ(made->objectOfKey(made->key()), made);
    EXPECT_EQ(unplaced.object(looseKey), nullptr) << "it left the list of objects in no project";
    EXPECT_EQ(before.get(), made) << "a reference taken before it joined follows it";

    // A tree built outside any project: its root is taken in, what it holds follows.
    auto* root = new Thing();
    auto* leaf = new Thing();
    leaf->parent(root);
    root->parent(&second);
    EXPECT_EQ(root->keyList(), second.keys().get());
    EXPECT_EQ(leaf->keyList(), second.keys().get());
    EXPECT_EQ(second.objectOfKey(leaf->key()), leaf);
    EXPECT_EQ(first.objectOfKey(leaf->key()), first.keys()->object(leaf->key()));
    EXPECT_NE(first.objectOfKey(leaf->key()), leaf);
    EXPECT_TRUE(first.keys()->isConsistent());
    EXPECT_TRUE(second.keys()->isConsistent());
    EXPECT_TRUE(unplaced.isConsistent());

    // Later keys of a list stay above every key given before, whatever list they came from.
    const int highest = second.keys()->lastKey();
    auto* late = new Thing();
    late->parent(&second);
    EXPECT_GT(late->key(), highest);

    const kfx::ObjectRef gone(leaf);
    const int leafKey = leaf->key();
    delete leaf;
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_EQ(second.objectOfKey(leafKey), nullptr);
    delete late;
    delete root;
    delete made;
    EXPECT_EQ(before.get(), nullptr);
}

// What a tree holds joins its project's list when its key is first asked. The window and a solve
// may ask at once for the keys of one model: each object joins once, and both see its key there.
TEST_F(Keys, TwoThreadsAskingForTheKeysOfATreeJustTakenInSeeOneKeyEach) {
    kfx::Project project;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto* root = new Thing();
        std::vector<Thing*> leaves;
        for (int i = 0; i < 200; ++i) {
            leaves.push_back(new Thing());
            leaves.back()->parent(root);
        }
        root->parent(&project);
        std::vector<int> seen[2] = {std::vector<int>(leaves.size()), std::vector<int>(leaves.size())};
        const auto ask = [&leaves, &seen](int side) {
            for (std::size_t i = 0; i < leaves.size(); ++i) {
                const std::size_t at = side == 0 ? i : leaves.size() - 1 - i;
                seen[side][at] = leaves[at]->key();
            }
        };
        std::thread other(ask, 1);
        ask(0);
        other.join();
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            EXPECT_GT(seen[0][i], 0) << i;
            EXPECT_EQ(seen[0][i], seen[1][i]) << i;
            EXPECT_EQ(leaves[i]->keyList(), project.keys().get()) << i;
            EXPECT_EQ(project.objectOfKey(seen[0][i]), leaves[i]) << i;
        }
        EXPECT_TRUE(project.keys()->isConsistent());
        EXPECT_TRUE(kfx::List::unplaced()->isConsistent());
        for (Thing* leaf : leaves)
            delete leaf;
        delete root;
    }
}

TEST_F(Keys, RenumberingAfterAReadWithGapsAndDuplicates) {
    Thing existing; // made before the read: key 1
    const auto things = read("<r>"
                             "<vtest_Thing k='10' C='a'/>"
                             "<vtest_Thing k='40' C='b'/>"
                             "<vtest_Thing k='40' C='c'/>"
                             "<vtest_Thing C='d'/>"
                             "<vtest_Thing k='7' P='40' C='e'/>"
                             "</r>");
    kfx::List& list = *kfx::List::unplaced();
    EXPECT_TRUE(list.isConsistent());
    EXPECT_EQ(things[0]->key(), 10);
    EXPECT_EQ(things[1]->key(), 40);
    EXPECT_EQ(things[4]->key(), 7);
    // Objects without a file key, then the duplicate, get keys above the largest file key.
    EXPECT_EQ(existing.key(), 41);
    EXPECT_EQ(things[3]->key(), 42);
    EXPECT_EQ(things[2]->key(), 43);
    EXPECT_EQ(list.duplicateReport().size(), 1);
    EXPECT_TRUE(messenger.lines.join("\n").contains("same key"));
    std::set<int> keys;
    for (const auto& thing : things) {
        EXPECT_EQ(list.object(thing->key()), thing.get());
        keys.insert(thing->key());
    }
    EXPECT_EQ(keys.size(), things.size());
    // A reference to the duplicated key goes to the object that keeps the key.
    EXPECT_EQ(things[4]->parent(), static_cast<kfx::Parent*>(things[1].get()));
    Thing next;
    EXPECT_EQ(next.key(), 44);
}

TEST_F(Keys, RenumberingWithoutFileKeysCompacts) {
    std::vector<std::unique_ptr<Thing>> things;
    for (int i = 0; i < 5; ++i)
        things.emplace_back(new Thing());
    things.erase(things.begin() + 1);
    things.erase(things.begin() + 2);
    kfx::SearchKey none;
    kfx::List::unplaced()->renumber(none);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(things[static_cast<std::size_t>(i)]->key(), i + 1);
}

TEST_F(Keys, MalformedAndZeroKeysAreReportedNotTaken) {
    const auto things = read("<r>"
                             "<vtest_Thing k='abc'/>"
                             "<vtest_Thing k='-3'/>"
                             "<vtest_Thing k='99999999999'/>"
                             "<vtest_Thing k='0'/>"
                             "<vtest_Thing k='0'/>"
                             "<vtest_Thing k='5'/>"
                             "</r>");
    EXPECT_EQ(kfx::XmlAttrib::failures().size(), 3);
    EXPECT_EQ(messenger.boxes.size(), 1) << "the zero-key message is shown once per read";
    EXPECT_TRUE(messenger.boxes.value(0).contains("zero keys"));
    EXPECT_EQ(things[5]->key(), 5);
    std::set<int> keys;
    for (const auto& thing : things) {
        EXPECT_GT(thing->key(), 0);
        keys.insert(thing->key());
    }
    EXPECT_EQ(keys.size(), things.size());
    EXPECT_TRUE(kfx::List::unplaced()->isConsistent());
}

TEST_F(Keys, ParentKeys) {
    // "P" absent, zero, negative or not a number leaves the object without parent.
    const auto things = read("<r><vtest_Thing k='1'/><vtest_Thing k='2' P='x'/><vtest_Thing k='3' P='-1'/>"
                             "<vtest_Thing k='4' P='4'/><vtest_Thing k='5' P='99'/></r>");
    for (const auto& thing : things)
        EXPECT_EQ(thing->parent(), nullptr) << thing->key();
    Thing a, b, c;
    EXPECT_TRUE(b.parent(&a));
    EXPECT_FALSE(b.parent(&c));
    EXPECT_EQ(b.parent(), static_cast<kfx::Parent*>(&a));
    EXPECT_TRUE(c.parent(nullptr));
}

TEST_F(Keys, SearchKeyAndExportNumbering) {
    kfx::SearchKey search;
    EXPECT_EQ(search.newKey(0), 0);
    EXPECT_EQ(search.newKey(12), -1);
    EXPECT_EQ(search.add(50, 3), 50);
    EXPECT_EQ(search.maxOldKey(), 50);
    EXPECT_EQ(search.newKey(50), 3);
    EXPECT_EQ(search.oldKey(3), 50);
    EXPECT_EQ(search.oldKey(4), -1);
    search.clear();
    EXPECT_EQ(search.maxOldKey(), 0);

    kfx::KeyReorder reorder;
    EXPECT_EQ(reorder.newKey(30), 1);
    EXPECT_EQ(reorder.newKey(30), 2);
    EXPECT_EQ(reorder.find(30), 2);
    EXPECT_EQ(reorder.find(31), -1);
    reorder.reset();
}

} // namespace
