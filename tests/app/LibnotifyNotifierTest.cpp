// The libnotify backend against a notification server on a private session bus: a small listener
// that owns the server's name and keeps what it is sent. It needs a bus of its own, so it runs
// under `dbus-run-session` (the ctest entry LibnotifyNotifierOnAPrivateBus, and
// scripts/notify-check.sh), which sets TIERFALL_PRIVATE_BUS; elsewhere it is skipped.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/sdl/LibnotifyNotifier.h"
#include "engine/core/Runtime.h"
#include "engine/text/Localization.h"
#include "game/Systems/Reward/RewardNotifications.h"

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;

// The interface as GDBus needs it to accept calls. The arguments of Notify must agree with the
// format string OnCall unpacks them with, and its single output is the notice's id.
constexpr const char* kServerXml = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// A notification server on its own connection and thread, so that the game's calls, which wait
// for their answer, are answered meanwhile.
class NotificationListener {
public:
    // One notice as the server got it. An urgency of -1 means that the hint was not sent, which
    // keeps it apart from the real levels, 0 to 2.
    struct Received {
        std::string appName;
        std::string icon;
        std::string title;
        std::string text;
        std::string imagePath;
        int urgency = -1;
    };

    // Returns only once Run has tried to take the name, so a notice sent right after construction
    // finds the server in place. Run sets ready_ even when the bus cannot be reached; the wait
    // then still ends, and OwnsName tells the difference.
    NotificationListener() {
        thread_ = std::thread([this] { Run(); });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ready_; });
    }
    // The thread uses the members until it ends, so it has to be joined before they are destroyed.
    // Quitting the loop is what lets Run go on to its cleanup.
    ~NotificationListener() {
        g_main_loop_quit(loop_);
        thread_.join();
    }

    // Needs no lock: Run writes the flag before it sets ready_ under the mutex, the constructor
    // waits for ready_ under the same mutex, and nothing writes the flag later.
    bool OwnsName() const { return ownsName_; }
    // Returns a copy made under the lock, since the listener's thread may add a notice while the
    // test reads.
    std::vector<Received> Notices() {
        std::lock_guard lock(mutex_);
        return notices_;
    }
    std::vector<uint32_t> Closed() {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    void Run() {
        GMainContext* context = g_main_context_new();
        // GDBus delivers an object's calls in the context that was the thread's default when the
        // object was registered. Pushing this one first makes OnCall run on this thread, inside
        // the loop below.
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        // Opens a connection of its own instead of the process's shared one, which the code under
        // test may be using. The message bus flag makes GDBus greet the bus, without which the bus
        // would not serve the connection.
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        g_free(address);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kServerXml, nullptr);
        static const GDBusInterfaceVTable vtable = {
            &NotificationListener::OnCall, nullptr, nullptr, {}};
        guint registration = 0;
        if (bus != nullptr && node != nullptr) {
            // The object is registered before the name is requested, so a client that sees the
            // name can already call it. Calls that arrive before the loop runs wait in the
            // context.
            registration = g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications",
                                                             node->interfaces[0], &vtable, this,
                                                             nullptr, nullptr);
            // Flag 4 asks not to be queued: if another server holds the name, the answer is a
            // refusal and ownsName_ stays false.
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            if (reply != nullptr) {
                guint32 answer = 0;
                g_variant_get(reply, "(u)", &answer);
                ownsName_ = answer == 1;  // the primary owner
                g_variant_unref(reply);
            }
        }
        {
            std::lock_guard lock(mutex_);
            ready_ = true;
        }
        changed_.notify_all();
        // Blocks here, answering calls, until the destructor quits the loop. What follows undoes
        // the setup, with the context popped last, on the thread that pushed it.
        g_main_loop_run(loop_);
        if (registration != 0) {
            g_dbus_connection_unregister_object(bus, registration);
        }
        if (node != nullptr) {
            g_dbus_node_info_unref(node);
        }
        if (bus != nullptr) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    // Answers each call the interface declares. GDBus passes the listener as the last argument
    // because a static function has no object of its own. Each branch must return a value, or the
    // caller would wait until its call times out.
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                       gpointer self) {
        auto& listener = *static_cast<NotificationListener*>(self);
        const std::string name = method;
        if (name == "Notify") {
            const gchar* appName = nullptr;
            guint32 replaces = 0;
            const gchar* icon = nullptr;
            const gchar* title = nullptr;
            const gchar* text = nullptr;
            GVariantIter* actions = nullptr;
            GVariant* hints = nullptr;
            gint32 timeout = 0;
            // The strings marked with & point into the parameters and are not freed here. The
            // action iterator and the hints are owned by this function, so both are released
            // below.
            g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &appName, &replaces, &icon, &title,
                          &text, &actions, &hints, &timeout);
            Received notice{appName, icon, title, text, "", -1};
            const gchar* image = nullptr;
            if (g_variant_lookup(hints, "image-path", "&s", &image)) {
                // Copied into the notice now, because the text belongs to the hints, which are
                // released further down.
                notice.imagePath = image;
            }
            guchar urgency = 0;
            if (g_variant_lookup(hints, "urgency", "y", &urgency)) {
                notice.urgency = urgency;
            }
            g_variant_iter_free(actions);
            g_variant_unref(hints);
            uint32_t id = 0;
            {
                std::lock_guard lock(listener.mutex_);
                listener.notices_.push_back(notice);
                // The id is the number of notices so far, so the first one gets 1. Zero is never
                // handed out, as the notification standard demands.
                id = static_cast<uint32_t>(listener.notices_.size());
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
        } else if (name == "CloseNotification") {
            guint32 id = 0;
            g_variant_get(parameters, "(u)", &id);
            {
                std::lock_guard lock(listener.mutex_);
                listener.closed_.push_back(id);
            }
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else if (name == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else {
            // Reached for GetServerInformation, the one declared method left: name, vendor,
            // version and the version of the standard.
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(ssss)", "listener", "tierfall", "1", "1.2"));
        }
    }

    // Started in the constructor's body and not in its initialisers, so the members declared below
    // exist before the thread touches them.
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false;
    bool ownsName_ = false;
    std::vector<Received> notices_;
    std::vector<uint32_t> closed_;
};

// The order matters and is the story of one session: no server yet, then one.
TEST(LibnotifyNotifierTest, TheRewardsNoticeReachesTheServerAndIsClosedByItsId) {
    if (std::getenv("TIERFALL_PRIVATE_BUS") == nullptr) {
        GTEST_SKIP() << "needs a private session bus: scripts/notify-check.sh";
    }
    engine::Runtime runtime{{.echoLog = false}};
    std::string error;
    ASSERT_TRUE(runtime.Texts().Load(kContent / "localization" / "terms.csv", error)) << error;
    runtime.SetNotifier(
        app::LibnotifyNotifier::Open("Tierfall", kContent / "icon", runtime.GetLog()));
    engine::Notifier& notifier = runtime.Notifications();
    ASSERT_EQ(notifier.Name(), "libnotify");
    const engine::Notification notice = Systems::Reward::RewardNotifications::BuildNotice();

    // Must come before the listener is created: on the private bus nobody owns the name yet, and
    // Show has to return an error instead of claiming success.
    const engine::Result<engine::NotificationId> refused = notifier.Show(notice);
    ASSERT_FALSE(refused.Ok()) << "no server owns the name yet";
    std::printf("without a server: %s\n", refused.Error().c_str());
    EXPECT_NE(refused.Error().find("notification server"), std::string::npos) << refused.Error();

    NotificationListener listener;
    ASSERT_TRUE(listener.OwnsName());
    // The same notifier is used again, so this also shows that the earlier refusal does not stop
    // it from reaching a server that appears later.
    const engine::Result<engine::NotificationId> shown = notifier.Show(notice);
    ASSERT_TRUE(shown.Ok()) << shown.Error();
    const std::vector<NotificationListener::Received> received = listener.Notices();
    ASSERT_EQ(received.size(), 1u);
    const NotificationListener::Received& got = received[0];
    std::printf("received: app \"%s\", title \"%s\", text \"%s\", icon \"%s\", urgency %d\n",
                got.appName.c_str(), got.title.c_str(), got.text.c_str(), got.icon.c_str(),
                got.urgency);
    EXPECT_EQ(got.appName, "Tierfall");
    EXPECT_EQ(got.title, "\U0001F381 Free reward!");
    EXPECT_EQ(got.text, "Your free coins are ready. Come and collect them! \U0001F4B0");
    // The icon travels as a file URI, which needs an absolute path, while the content folder may
    // be given as a relative one.
    const std::string iconFile =
        "file://" + std::filesystem::absolute(kContent / "icon" / "tierfall.svg").string();
    EXPECT_EQ(got.icon, iconFile);
    EXPECT_EQ(got.imagePath, iconFile);
    EXPECT_EQ(got.urgency, 1) << "normal";

    notifier.Close(shown.Value());
    notifier.Close(shown.Value());  // closed already: not sent twice
    // Two calls to Close and one id in the list: the second call sent nothing. The id is the one
    // the listener itself gave out, so it made the whole trip back.
    EXPECT_EQ(listener.Closed(), std::vector<uint32_t>{shown.Value()});
}

}  // namespace
