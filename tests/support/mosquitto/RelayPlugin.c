/*
 * A mosquitto plugin for the tests: it delivers what is published on "tessel/relay/<user>" to the
 * connection of that user, without any subscription of its own, as a carrier's push broker
 * delivers a subscriber's events. The message reaches the client on the topic "<user>", with the
 * QoS it was published with. The broker's own subscribers still see the control publish.
 *
 * Who is connected as which user is learnt when the broker checks a password: the plugin notes
 * the client id and defers the decision to the password file.
 */
#include <mosquitto.h>
#include <mosquitto_broker.h>
#include <mosquitto_plugin.h>

#include <stdbool.h>
#include <stddef.h>
#include <string.h>

#define RELAY_PREFIX "tessel/relay/"
#define MAX_USERS 64
#define MAX_TEXT 256

struct relay_entry {
    char user[MAX_TEXT];
    char client_id[MAX_TEXT];
};

static mosquitto_plugin_id_t *relay_id = NULL;
static struct relay_entry relay_entries[MAX_USERS];
static int relay_count = 0;

static void relay_remember(const char *user, const char *client_id)
{
    if (strlen(user) >= MAX_TEXT || strlen(client_id) >= MAX_TEXT)
        return;
    for (int i = 0; i < relay_count; ++i) {
        if (strcmp(relay_entries[i].user, user) == 0) {
            strcpy(relay_entries[i].client_id, client_id);
            return;
        }
    }
    if (relay_count == MAX_USERS)
        return;
    strcpy(relay_entries[relay_count].user, user);
    strcpy(relay_entries[relay_count].client_id, client_id);
    ++relay_count;
}

static int relay_on_basic_auth(int event, void *event_data, void *userdata)
{
    (void)event;
    (void)userdata;
    struct mosquitto_evt_basic_auth *auth = event_data;
    const char *client_id = mosquitto_client_id(auth->client);
    if (auth->username && client_id)
        relay_remember(auth->username, client_id);
    return MOSQ_ERR_PLUGIN_DEFER;
}

static int relay_on_message(int event, void *event_data, void *userdata)
{
    (void)event;
    (void)userdata;
    struct mosquitto_evt_message *message = event_data;
    const size_t prefix = strlen(RELAY_PREFIX);
    if (!message->topic || strncmp(message->topic, RELAY_PREFIX, prefix) != 0)
        return MOSQ_ERR_SUCCESS;
    const char *user = message->topic + prefix;
    for (int i = 0; i < relay_count; ++i) {
        if (strcmp(relay_entries[i].user, user) == 0) {
            mosquitto_broker_publish_copy(relay_entries[i].client_id, user, (int)message->payloadlen,
                                          message->payload, message->qos, false, NULL);
            break;
        }
    }
    return MOSQ_ERR_SUCCESS;
}

int mosquitto_plugin_version(int supported_version_count, const int *supported_versions)
{
    (void)supported_version_count;
    (void)supported_versions;
    return 5;
}

int mosquitto_plugin_init(mosquitto_plugin_id_t *identifier, void **userdata, struct mosquitto_opt *options,
                          int option_count)
{
    (void)userdata;
    (void)options;
    (void)option_count;
    relay_id = identifier;
    int rc = mosquitto_callback_register(relay_id, MOSQ_EVT_BASIC_AUTH, relay_on_basic_auth, NULL, NULL);
    if (rc != MOSQ_ERR_SUCCESS)
        return rc;
    return mosquitto_callback_register(relay_id, MOSQ_EVT_MESSAGE, relay_on_message, NULL, NULL);
}

int mosquitto_plugin_cleanup(void *userdata, struct mosquitto_opt *options, int option_count)
{
    (void)userdata;
    (void)options;
    (void)option_count;
    mosquitto_callback_unregister(relay_id, MOSQ_EVT_BASIC_AUTH, relay_on_basic_auth, NULL);
    mosquitto_callback_unregister(relay_id, MOSQ_EVT_MESSAGE, relay_on_message, NULL);
    return MOSQ_ERR_SUCCESS;
}
