/*
 * Checks that an InterfaceRef gives access to an object's interface while the object lives, and
 * reads as null once it is destroyed, for copies of the handle too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/interface_ref.h"
#include "engine/core/object.h"

namespace {

class Greeter {
public:
    virtual int greet() = 0;

protected:
    // Protected and not virtual: nobody can delete an object through a Greeter pointer, so the
    // interface carries no ownership.
    ~Greeter() = default;
};

// The interface is not the first base, so the handle must hold the adjusted pointer.
class Host : public engine::Object, public Greeter {
public:
    explicit Host(int answer) : answer_(answer) {}
    int greet() override { return answer_; }

private:
    int answer_;
};

TEST(InterfaceRef, CallsThroughTheInterfaceUntilTheObjectIsGoneAndCopiesFollow) {
    auto host = std::make_unique<Host>(7);
    engine::InterfaceRef<Greeter> ref(host.get());
    engine::InterfaceRef<Greeter> copy = ref;
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.get(), static_cast<Greeter*>(host.get()));
    EXPECT_EQ(ref->greet(), 7);

    host.reset();
    EXPECT_FALSE(ref) << "a removed object reads as absent";
    EXPECT_EQ(copy.get(), nullptr);
}

TEST(InterfaceRef, EmptyOrNullHandlesAreAbsent) {
    // A null pointer of the derived type must stay null when converted, without the offset of the
    // second base being added.
    Host* none = nullptr;
    for (const engine::InterfaceRef<Greeter>& ref :
         {engine::InterfaceRef<Greeter>{}, engine::InterfaceRef<Greeter>{nullptr}, engine::InterfaceRef<Greeter>{none}})
        EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
