// How Excel objects hold their session: by a shared pointer each, or counted
// by the session, which then keeps itself while any of them lives.
#include "platform/excel/excel_object.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/excel/excel_session.h"

namespace {

const plat::DispatchTable& ProbeMembers() {
  static const plat::DispatchTable table("Probe");
  return table;
}

class Probe final : public plat::ExcelObject {
 public:
  explicit Probe(plat::ExcelSession& session) : ExcelObject(ProbeMembers(), session) {}
  explicit Probe(std::shared_ptr<plat::ExcelSession> session) : ExcelObject(ProbeMembers(), std::move(session)) {}
};

TEST(ExcelObjectSession, CountedObjectsKeepTheSessionUntilTheLastGoes) {
  auto session = std::make_shared<plat::ExcelSession>();
  const std::weak_ptr<plat::ExcelSession> watch = session;
  auto* first = new Probe(*session);
  auto* second = new Probe(*session);
  auto* shared = new Probe(session);  // the other way, beside them
  session.reset();
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(first->SharedSession().get(), watch.lock().get());
  EXPECT_EQ(shared->SharedSession().get(), watch.lock().get());
  EXPECT_EQ(&first->Session(), &second->Session());

  shared->Release();
  first->Release();
  EXPECT_FALSE(watch.expired()) << "the second counted object still holds it";
  // A new counted object after some went shares the same hold.
  auto* third = new Probe(*second->SharedSession());
  second->Release();
  EXPECT_FALSE(watch.expired());
  third->Release();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
