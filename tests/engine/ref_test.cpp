#include <gtest/gtest.h>

#include <memory>

#include "engine/core/object.h"

namespace {

class Greeter {
public:
    virtual int greet() = 0;

protected:
    ~Greeter() = default;
};

// The interface is not the first base, so the handle must hold the adjusted pointer.
class GreeterHost : public engine::Object, public Greeter {
public:
    explicit GreeterHost(int answer) : answer_(answer) {}
    int greet() override { return answer_; }

private:
    int answer_;
};

// A handle through an interface that is no Object, filled straight from the object or from a
// handle to its own class, calls through the interface until the object is gone.
TEST(Ref, ThroughAnInterfaceCallsUntilTheObjectIsGoneAndCopiesFollow) {
    auto host = std::make_unique<GreeterHost>(7);
    const engine::Ref<GreeterHost> own(host.get());
    const engine::Ref<Greeter> handles[] = {engine::Ref<Greeter>(host.get()), engine::Ref<Greeter>(own)};
    for (const engine::Ref<Greeter>& ref : handles) {
        engine::Ref<Greeter> copy = ref;
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref.get(), static_cast<Greeter*>(host.get()));
        EXPECT_EQ(copy->greet(), 7);
    }

    host.reset();
    EXPECT_FALSE(own);
    for (const engine::Ref<Greeter>& ref : handles) EXPECT_FALSE(ref) << "a removed object reads as absent";
}

TEST(Ref, EmptyOrNullHandlesAreAbsent) {
    GreeterHost* none = nullptr;
    for (const engine::Ref<Greeter>& ref :
         {engine::Ref<Greeter>{}, engine::Ref<Greeter>{nullptr}, engine::Ref<Greeter>{none},
          engine::Ref<Greeter>{engine::Ref<GreeterHost>{}}})
        EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
