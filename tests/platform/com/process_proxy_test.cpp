// Objects crossing simulated processes: calls run in the object's process,
// objects travel both ways as proxies and come home unwrapped, identity
// holds, and an ended process disconnects its proxies.
#include "platform/com/process_proxy.h"

#include <gtest/gtest.h>

#include "platform/com/dispatch_driver.h"
#include "platform/com/dispatch_object.h"
#include "platform/win/processes.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr DISPID kHere = 1;
constexpr DISPID kChild = 2;
constexpr DISPID kIsMyChild = 3;
constexpr DISPID kAskBack = 4;

// Tells where its calls run, hands out a child, recognises the child when it
// comes back, and calls back into an object it is given.
class Node final : public plat::DispatchObject {
 public:
  Node() {
    AddMember(kHere, "Here", DISPATCH_PROPERTYGET, [](plat::DispatchCall& call) {
      call.Return(plat::MakeVariantBstr(plat::ProcessImageName(plat::CurrentProcess())));
      return S_OK;
    });
    AddMember(kChild, "Child", DISPATCH_PROPERTYGET, [this](plat::DispatchCall& call) {
      if (!child_) child_ = new Node;
      call.Return(plat::MakeVariantDispatch(child_));
      return S_OK;
    });
    AddMember(kIsMyChild, "IsMyChild", DISPATCH_METHOD, [this](plat::DispatchCall& call) {
      call.Return(plat::MakeVariantBool(child_ && call.Object(0) == static_cast<IDispatch*>(child_)));
      return S_OK;
    });
    AddMember(kAskBack, "AskBack", DISPATCH_METHOD, [](plat::DispatchCall& call) {
      std::string where;
      COleDispatchDriver(call.Object(0), FALSE).GetProperty(kHere, VT_BSTR, &where);
      call.Return(plat::MakeVariantBstr(where));
      return S_OK;
    });
  }

 private:
  ~Node() override {
    if (child_) child_->Release();
  }
  Node* child_ = nullptr;
};

class ProcessProxyTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    excel = plat::CreateProcess("EXCEL.EXE");
    cad = plat::CreateProcess("ustation.exe");
  }
  // `object` of Excel as the CAD process holds it.
  IDispatch* InCad(IDispatch* object) const {
    IDispatch* proxy = nullptr;
    EXPECT_EQ(plat::MarshalToProcess(object, excel, cad, &proxy), S_OK);
    return proxy;
  }

  plat::ProcessId excel = 0;
  plat::ProcessId cad = 0;
};

TEST_F(ProcessProxyTest, CallsRunInTheObjectsProcessAndObjectsTravelAsProxies) {
  auto* node = new Node;
  auto* caller = new Node;
  plat::ProcessScope inCad(cad);
  COleDispatchDriver remote(InCad(node));
  EXPECT_NE(remote.m_lpDispatch, static_cast<IDispatch*>(node));
  EXPECT_EQ(plat::ProxiedObject(remote.m_lpDispatch), static_cast<IUnknown*>(node));
  std::string where;
  remote.GetProperty(kHere, VT_BSTR, &where);
  EXPECT_EQ(where, "EXCEL.EXE");
  EXPECT_EQ(plat::CurrentProcess(), cad);

  IDispatch* child = nullptr;
  IDispatch* again = nullptr;
  remote.GetProperty(kChild, VT_DISPATCH, &child);
  remote.GetProperty(kChild, VT_DISPATCH, &again);
  EXPECT_NE(plat::ProxiedObject(child), nullptr);
  EXPECT_EQ(child, again);  // one proxy per object while it lives
  again->Release();
  COleDispatchDriver(child, FALSE).GetProperty(kHere, VT_BSTR, &where);
  EXPECT_EQ(where, "EXCEL.EXE");

  BOOL mine = FALSE;  // the child's proxy reaches Excel as the child itself
  remote.InvokeHelper(kIsMyChild, DISPATCH_METHOD, VT_BOOL, &mine, {plat::MakeVariantDispatch(nullptr)});
  EXPECT_FALSE(mine);
  VARIANT back;
  VariantInit(&back);
  back.vt = VT_DISPATCH;
  back.pdispVal = child;
  remote.InvokeHelper(kIsMyChild, DISPATCH_METHOD, VT_BOOL, &mine, {back});
  EXPECT_TRUE(mine);
  child->Release();

  VARIANT mineToGive;  // the CAD's own object reaches Excel as a proxy: calls on it run in the CAD process
  VariantInit(&mineToGive);
  mineToGive.vt = VT_DISPATCH;
  mineToGive.pdispVal = caller;
  remote.InvokeHelper(kAskBack, DISPATCH_METHOD, VT_BSTR, &where, {mineToGive});
  EXPECT_EQ(where, "ustation.exe");
  caller->Release();
  node->Release();
}

TEST_F(ProcessProxyTest, IdentityIsOneObjectAndTheSameProcessGetsTheObjectItself) {
  auto* node = new Node;
  IDispatch* first = InCad(node);
  IDispatch* second = InCad(node);
  EXPECT_EQ(first, second);
  IUnknown* identity = nullptr;
  ASSERT_EQ(first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(first));
  identity->Release();
  IDispatch* home = nullptr;
  ASSERT_EQ(plat::MarshalToProcess(first, cad, excel, &home), S_OK);  // back to Excel: the object
  EXPECT_EQ(home, static_cast<IDispatch*>(node));
  home->Release();
  first->Release();
  second->Release();
  node->Release();
}

TEST_F(ProcessProxyTest, TheOwnerLearnsWhenTheLastProxyGoesAndAnEndedOwnerDisconnects) {
  int lastReleases = 0;
  plat::SetLastExternalReleaseHandler(excel, [&] { ++lastReleases; });
  auto* node = new Node;
  IDispatch* remote = InCad(node);
  IDispatch* child = nullptr;
  COleDispatchDriver(remote, FALSE).GetProperty(kChild, VT_DISPATCH, &child);
  EXPECT_EQ(plat::ExternalReferences(excel), 2u);
  remote->Release();
  EXPECT_EQ(lastReleases, 0);
  child->Release();
  EXPECT_EQ(lastReleases, 1);
  EXPECT_EQ(plat::ExternalReferences(excel), 0u);

  remote = InCad(node);
  plat::EndProcess(excel);
  OLECHAR name[] = u"Here";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  EXPECT_EQ(remote->GetIDsOfNames(IID_NULL, names, 1, 0, &id), RPC_E_DISCONNECTED);
  EXPECT_EQ(remote->Invoke(kHere, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr),
            RPC_E_DISCONNECTED);
  remote->Release();
  node->Release();
}

}  // namespace
