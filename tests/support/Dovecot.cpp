/*
 * Runs a private dovecot server for tests and manages its mail through the doveadm program. The
 * constructor prepares folders, certificates and a password file, then writes the configuration
 * once the ports are known and launches the server. Later operations run doveadm with that same
 * configuration file, so they act on this server's data, and a failing command throws with its
 * output and the server log. stop() and start() reuse the process object, ports and files set up
 * by the constructor.
 */
#include "tests/support/Dovecot.h"
#include "tests/support/SecretSearch.h"

#include "tests/support/TextFile.h"

#include <algorithm>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// Looks in fixed folders, not in PATH, and takes the first executable match, /usr/sbin before
// /usr/bin.
std::string programPath(const char* name)
{
    for (const char* dir : {"/usr/sbin/", "/usr/bin/"}) {
        const std::string path = std::string(dir) + name;
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    throw std::runtime_error(std::string(name) + " is not installed (scripts/install-deps installs dovecot-imapd)");
}

// The names go into dovecot's configuration; the numeric ids into chown and the password file.
struct MailUser {
    std::string name;
    std::string group;
    uid_t uid;
    gid_t gid;
};

// Under root (as in CI) mail belongs to "nobody"; under anyone else, dovecot runs every process,
// mail included, as that user.
MailUser mailUser()
{
    const passwd* entry = ::geteuid() == 0 ? ::getpwnam("nobody") : ::getpwuid(::geteuid());
    if (!entry)
        throw std::runtime_error("no user to own the test mail (\"nobody\" under root)");
    const group* primary = ::getgrgid(entry->pw_gid);
    // A primary group without an entry in the group database is given by its number as text.
    return {entry->pw_name, primary ? primary->gr_name : std::to_string(entry->pw_gid), entry->pw_uid, entry->pw_gid};
}

// Runs a program to its end; returns its exit status and fills `output` with stdout+stderr.
int runProgram(const std::vector<std::string>& argv, const std::string& input, const std::filesystem::path& scratch,
               std::string& output)
{
    const std::filesystem::path in = scratch.string() + ".in";
    const std::filesystem::path out = scratch.string() + ".out";
    // Input and output go through files, not pipes, so the child can write any amount while the
    // parent just waits, without a deadlock. Both names derive from `scratch` ("x/doveadm" gives
    // "x/doveadm.in" and "x/doveadm.out"), so two runs with the same scratch path must not
    // overlap.
    writeTextFile(in, input);
    std::filesystem::remove(out);
    // execv takes mutable, null-terminated arrays. `raw` points into the strings of `args`, which
    // must stay unchanged until the call. All of it is built before the fork, leaving the child
    // nothing to allocate.
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& arg : args)
        raw.push_back(arg.data());
    raw.push_back(nullptr);
    const int inFd = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A file that can't be opened skips the fork and ends in the same exception as a failed fork.
    // The descriptors are close-on-exec; the copies dup2 makes in the child are not, so the
    // program keeps only its standard streams from them.
    const pid_t pid = (inFd < 0 || outFd < 0) ? -1 : ::fork();
    if (pid == 0) {
        ::dup2(inFd, STDIN_FILENO);
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(outFd, STDERR_FILENO);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(inFd);
    ::close(outFd);
    if (pid < 0)
        throw std::runtime_error("cannot run " + argv[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    output = readTextFile(out);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    // 127 also stands for a program that could not be executed. One ended by a signal has no exit
    // status and yields 128, so it can't pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Under root, dovecot's unprivileged processes walk down to the fixture's files: every folder above
// must let others through (/tmp does; a private TMPDIR may not).
void requireSearchableParents(const std::filesystem::path& dir)
{
    if (::geteuid() != 0)
        return;
    // Starts above `dir`, whose own mode the constructor has already set to 0755. The root is its
    // own parent, so without the break below the walk would never end.
    for (auto parent = dir.parent_path(); !parent.empty(); parent = parent.parent_path()) {
        const auto perms = std::filesystem::status(parent).permissions();
        if ((perms & std::filesystem::perms::others_exec) == std::filesystem::perms::none)
            throw std::runtime_error("dovecot's processes can't reach " + dir.string() + ": " + parent.string()
                                     + " is not searchable by others (point TMPDIR at a folder such as /tmp)");
        if (parent == parent.root_path())
            break;
    }
}

} // namespace

Dovecot::Dovecot() : Dovecot(Options()) {}

// The order matters: the password is registered with SecretSearch before it is written anywhere,
// and certificates, folders and the password file exist before the server is launched.
Dovecot::Dovecot(const Options& options) : m_Options(options)
{
    SecretSearch::remember(password());
    // The user's home belongs to the mail user; everything else is read by dovecot's processes.
    std::filesystem::permissions(m_Dir.path(), std::filesystem::perms(0755));
    requireSearchableParents(m_Dir.path());
    m_Certificates = std::make_unique<Certificates>(m_Dir / "certs");
    const MailUser owner = mailUser();
    for (const char* sub : {"home", "home/alice", "base", "state"})
        std::filesystem::create_directories(m_Dir / sub);
    // Under root the folder was just created as root's, while mail is written as the mail user.
    // For any other user this sets the owner it already has.
    if (::chown((m_Dir / "home/alice").c_str(), owner.uid, owner.gid) != 0)
        throw std::runtime_error("cannot hand the mail folder to " + owner.name);
    // One line in passwd-file format: name, password with its scheme, uid, gid, an empty field,
    // home, two more empty fields. With uid and gid 65534 it ends in
    // ":65534:65534::<dir>/home/alice::". The configuration names this file for both passdb and
    // userdb.
    writeTextFile(m_Dir / "passwd", user() + ":{PLAIN}" + password() + ":" + std::to_string(owner.uid) + ":"
                                        + std::to_string(owner.gid) + "::" + (m_Dir / "home/alice").string() + "::\n");

    // The ports are known only inside this callback, so the configuration is written here, after
    // both members are set. "-F" keeps dovecot in the foreground, so the launched process is the
    // server itself.
    m_Process = startOnFreePorts("dovecot", 2, [this, &owner](const std::vector<unsigned short>& ports) {
        m_ImapPort = ports[0];
        m_ImapsPort = ports[1];
        writeConfig(owner.name, owner.group);
        // Killed with its children at once: dovecot's own shutdown waits a second for them.
        return ServerLaunch{{programPath("dovecot"), "-F", "-c", (m_Dir / "dovecot.conf").string()},
                            m_Dir / "dovecot.out",
                            {m_Dir / "dovecot.log"},
                            std::chrono::milliseconds(0)};
    });
}

// Members go in reverse order of declaration: the server process first, then the certificates and
// the folder it was using.
Dovecot::~Dovecot() = default;

// Needs m_ImapPort, m_ImapsPort and m_Certificates to be set, as their values are spliced between
// the raw string pieces below.
void Dovecot::writeConfig(const std::string& mailUser, const std::string& mailGroup)
{
    const std::string dir = m_Dir.str();
    // Not root: every service runs as this user, and nothing is chrooted.
    const std::string unprivileged = ::geteuid() == 0 ? "" : R"(
default_login_user = )" + mailUser + R"(
default_internal_user = )" + mailUser + R"(
default_internal_group = )" + mailGroup + R"(
service anvil {
  chroot =
}
service imap-login {
  chroot =
}
)";
    // A "<" before a path makes dovecot take the file's content as the value. first_valid_uid = 1
    // admits low system uids as mail owners, and last_valid_uid = 0 sets no upper limit. METADATA
    // needs both its dictionary and imap_metadata; quota needs both plugins and the plugin block,
    // so each option switches its parts together. With greetings off the mailbox is still
    // described, but "auto = no" keeps dovecot from creating it.
    const std::string config = R"(# Made by the test fixture; nothing is read from the system configuration.
instance_name = tessel-)" + std::to_string(::getpid()) + "-" + std::to_string(m_ImapPort) + R"(
base_dir = )" + dir + R"(/base
state_dir = )" + dir + R"(/state
log_path = )" + dir + R"(/dovecot.log
protocols = imap
listen = 127.0.0.1
ssl = yes
ssl_cert = <)" + m_Certificates->serverCertFile() + R"(
ssl_key = <)" + m_Certificates->serverKeyFile() + R"(
auth_mechanisms = plain login
mail_location = maildir:~/Maildir
mail_uid = )" + mailUser + R"(
first_valid_uid = 1
last_valid_uid = 0
shutdown_clients = yes
)" + unprivileged + R"(
# A refused login is answered within half a second (dovecot's check interval), and failed logins
# don't slow down the next ones: the auth process can't reach anvil, which switches the penalty off.
auth_failure_delay = 0
service anvil {
  unix_listener anvil-auth-penalty {
    mode = 0
  }
}

passdb {
  driver = passwd-file
  args = scheme=PLAIN )" + dir + R"(/passwd
}
userdb {
  driver = passwd-file
  args = )" + dir + R"(/passwd
}

# Server and mailbox METADATA (the voicemail service's allowed greeting types) and a quota on the
# user's mail (STORAGE in KiB and MESSAGE), both generous enough for every test's mail.
)" + (m_Options.metadata ? "mail_attribute_dict = file:%h/dovecot-attributes\n" : "") +
        (m_Options.quota ? "mail_plugins = $mail_plugins quota\n" : "") + "protocol imap {\n" +
        (m_Options.metadata ? "  imap_metadata = yes\n" : "") +
        (m_Options.quota ? "  mail_plugins = $mail_plugins imap_quota\n" : "") + "}\n" +
        (m_Options.quota ? R"(plugin {
  quota = count:User quota
  quota_vsizes = yes
  quota_rule = *:storage=1G:messages=100000
}
)" : "") + R"(
namespace inbox {
  inbox = yes
  prefix = )" + m_Options.namespacePrefix + R"(
  separator = )" + m_Options.separator + R"(
  mailbox Trash {
    auto = subscribe
    special_use = \Trash
  }
  mailbox GREETINGS {
    auto = )" + (m_Options.greetings ? "subscribe" : "no") + R"(
  }
}

service imap-login {
  inet_listener imap {
    address = 127.0.0.1
    port = )" + std::to_string(m_ImapPort) + R"(
  }
  inet_listener imaps {
    address = 127.0.0.1
    port = )" + std::to_string(m_ImapsPort) + R"(
    ssl = yes
  }
}
)";
    writeTextFile(m_Dir / "dovecot.conf", config);
}

void Dovecot::stop()
{
    m_Process->stop();
}

// The configuration isn't written again: the ports in it are still the ones in the members.
// Returns once the IMAP port answers, so a test can connect right away.
void Dovecot::start()
{
    m_Process->start();
    if (!m_Process->waitForPort(m_ImapPort))
        throw std::runtime_error("dovecot did not start again\n--- dovecot.log ---\n" + log());
}

// Gives doveadm's output unparsed, so a caller should look for a flag's name in it instead of
// comparing the whole text.
std::string Dovecot::flags(const std::string& mailbox, unsigned long uid)
{
    return doveadm({"fetch", "-u", user(), "flags", "mailbox", mailbox, "uid", std::to_string(uid)});
}

// `args` is the doveadm command without program and configuration, and `input` becomes its
// standard input. Any non-zero status throws, so callers get output only from commands that
// succeeded.
std::string Dovecot::doveadm(const std::vector<std::string>& args, const std::string& input)
{
    std::vector<std::string> argv{programPath("doveadm"), "-c", (m_Dir / "dovecot.conf").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    const int status = runProgram(argv, input, m_Dir / "doveadm", output);
    if (status != 0) {
        std::string command;
        for (const auto& arg : args)
            command += " " + arg;
        throw std::runtime_error("doveadm" + command + " failed (" + std::to_string(status) + "): " + output
                                 + "\n--- dovecot.log ---\n" + log());
    }
    return output;
}

// The new UID isn't taken from the save command but found by a search afterwards. UIDs grow within
// a mailbox, so the highest is the new one: with 1, 2 and 5 present, the list becomes 1, 2, 5, 6
// and 6 is returned. This holds only if nothing else delivers to the mailbox in between.
unsigned long Dovecot::addMessage(const std::string& mailbox, const std::string& message, const std::string& flags)
{
    doveadm({"save", "-u", user(), "-m", mailbox}, message);
    const std::vector<unsigned long> all = uids(mailbox);
    if (all.empty())
        throw std::runtime_error("doveadm save left " + mailbox + " empty");
    const unsigned long uid = all.back();
    // Flags are set by a second command, so a client already watching the mailbox may first see
    // the message without them.
    if (!flags.empty())
        doveadm({"flags", "add", "-u", user(), flags, "mailbox", mailbox, "uid", std::to_string(uid)});
    return uid;
}

std::vector<unsigned long> Dovecot::uids(const std::string& mailbox)
{
    // Lines of "<mailbox guid> <uid>".
    const std::string output = doveadm({"search", "-u", user(), "mailbox", mailbox, "all"});
    std::vector<unsigned long> result;
    size_t start = 0;
    while (start < output.size()) {
        // A last line without a line break runs to the end of the output.
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        // The UID follows the last space: "ab12 7" gives 7. A line without a space is skipped, and
        // text that isn't a number makes std::stoul throw.
        const size_t space = line.rfind(' ');
        if (space != std::string::npos)
            result.push_back(std::stoul(line.substr(space + 1)));
        start = end + 1;
    }
    // addMessage() relies on this order when it takes the last element as the newest message.
    std::sort(result.begin(), result.end());
    return result;
}

// Works only with Options::metadata on, since the dictionary that stores the entries is configured
// only then.
void Dovecot::setServerMetadata(const std::string& entry, const std::string& value)
{
    doveadm({"mailbox", "metadata", "set", "-u", user(), "-s", "", entry, value});
}

std::string Dovecot::log() const
{
    // The process's own output comes first: it can hold errors from before dovecot opened its log
    // file, such as a configuration it refused.
    return readTextFile(m_Dir / "dovecot.out") + readTextFile(m_Dir / "dovecot.log");
}

} // namespace TestSupport
