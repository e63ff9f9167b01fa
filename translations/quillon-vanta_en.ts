<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AppStart</name>
    <message>
        <source>Quillon Vanta is already running with the plan in %1, but it did not answer. Nothing was started.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillon Vanta did not start: it cannot tell whether it is already running with the plan in %1 (%2), and two running at once could send a message twice.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttentionLine</name>
    <message>
        <source>Send now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent on %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Channels</name>
    <message>
        <source>SMS / iMessage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another app (you tap to post)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: quillon-vanta [-selectFirst] [-select &lt;title&gt;] [-showLog] [--new-message]
                     [--background]
       quillon-vanta --list [--json]
Plans messages and sends them on time.

  -selectFirst     Select the first message of the list.
  -select &lt;title&gt;  Select the first message with this title.
  -showLog         Open the history.
  --new-message    Open the window on a new message, in the copy of the app that
                   runs already if there is one.
  --background     Run without opening the window, as when started at login;
                   starting the app again opens it.
  --list           Print the planned messages in order of their next time (next
                   time, title, channel, recipients, paused; separated by tabs)
                   and exit. It only reads the plan, so it is safe while the app
                   runs.
  --list --json    The same as a JSON array.
  -h, --help       Show this help and exit.
  -v, --version    Show the version and exit.

Environment:
  QVN_DATA_DIR              The folder of the plan, instead of
                            $XDG_DATA_HOME/QuillonVanta.
  QVN_WHATSAPP_ID           The application ids of the WhatsApp client, separated
                            by commas.
  QVN_WHATSAPP_BUSINESS_ID  The same for WhatsApp Business.
  QVN_WHATSAPP_WEB          The address of WhatsApp Web, used when no client runs
                            (https://web.whatsapp.com by default).

See quillon-vanta(1) for more.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--json goes with --list.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DurableFile</name>
    <message>
        <source>could not follow the symbolic link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not create the temporary file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not sync the folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title (only you see it)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send through</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>{first} and {name} are replaced with each person&apos;s name; {date} and {day} with the day it is sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply change to use it; Done keeps the old time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 1 day</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditorFooter</name>
    <message>
        <source>Send now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new message stays paused until you press Save message.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every change is saved as you make it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved, except the new time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditorRules</name>
    <message>
        <source>Each address needs an @.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each person needs a number with country code; each group needs its name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At the time, the message is copied and you get a notice: paste it into Instagram, TikTok, YouTube or any app and post it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At the time, %1 opens with the message ready and you press Send.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add another person or group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add another address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group name, exactly as in WhatsApp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number with country code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This time has passed: the message is finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This time has passed: it goes out at once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This time has passed: it will be logged as missed, not sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Then the message is finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At the time, %1 opens with the message ready and you press Send.</source>
        <comment>an application&apos;s name</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>Write it now. It goes out on time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick a message to see it here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press %1 to plan a message, or import a list of names, numbers and dates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Or press %1 to plan a new one.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilledPreview</name>
    <message>
        <source>%1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 stays empty: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 stay empty: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A recipient not filled in yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this recipient has no name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everyone who reads it in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the app you post in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No recipient yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 hands one text to everyone: they all get the same text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The app you post in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is filled from %2, the first recipient, for everyone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 are filled from %2, the first recipient, for everyone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no recipient whose name could fill it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the first recipient has no name.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HandOver</name>
    <message>
        <source>Not handed over: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>your e-mail app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the app you post in (the text is copied, paste it there)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>your app (text copied)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the message is too long to open in another app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the %1: link could not be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. The text is on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handed over: the message is ready in %1. You press Send.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready to send in %1. Press Send.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryDialog</name>
    <message>
        <source>Nothing has been sent yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show outcome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All outcomes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent or missed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing matches this filter.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillon Vanta history.csv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history could not be exported: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryOutcomes</name>
    <message>
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handed over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting in WhatsApp</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportFlow</name>
    <message>
        <source>Import a list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comma-separated, tab-separated or plain text (*.csv *.tsv *.tab *.txt *.text)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> They are on; open each to check it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> They are paused; open each, check it, and switch it on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists and contacts (*.csv *.tsv *.tab *.txt *.text *.vcf *.vcard)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contacts (*.vcf *.vcard)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Imported %n message (left out: %1; dates not read: %2).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %n messages (left out: %1; dates not read: %2).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImportPreviewDialog</name>
    <message>
        <source>Import %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading “%1”…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send by:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Birthdays: every year at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoding:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add them paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Given + Family name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 rows ticked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import a list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add %1 messages to the plan?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every message is kept in one plan file, so a plan this large makes every start and every change slower.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Happy birthday, {first}!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent to every row without a message of its own; {first} and {name} become the person&apos;s name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text for rows without one:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time of the birthday messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Semicolon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separator:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows of the file and what each becomes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None: the names are WhatsApp groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile number (from the Type columns)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Birth Year + Month + Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Import %Ln message</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Import %Ln messages</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImportPreviewModel</name>
    <message>
        <source>No name or address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not an e-mail address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a number for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already planned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, every year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Becomes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No number: choose an address column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No birthday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This date has passed: switch on Birthdays or pick a date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No message text: give one for all rows above</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinuxDesktop</name>
    <message>
        <source>could not remove %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not create the folder of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListCommand</name>
    <message>
        <source>No planned messages.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no next time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: %2%3
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a regular file (a folder, a device or a pipe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListFile</name>
    <message>
        <source>The file is larger than 100 MB, too large for a list of messages. Split it into smaller files and import them one by one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” is not a regular file (it is a folder, a device or a pipe), so it cannot be imported. Choose a list file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListImport</name>
    <message>
        <source>The file is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No column called Name, Number, Phone or Email was found in the first line.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Loaded</name>
    <message>
        <source>The encoding %1 is not known.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quillon Vanta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request a feature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No app on this computer writes e-mail. To request a feature, write to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageCommands</name>
    <message>
        <source>New message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (copy)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageListModel</name>
    <message>
        <source>%1, needs attention</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageOrder</name>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next up</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NextTimes</name>
    <message>
        <source>%1th</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1st</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the start, not a %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has no %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not exist on %2: clocks go forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the first of two %1s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the second of two %1s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NextTimesView</name>
    <message>
        <source>No further times: the message will not be sent again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start on the next chosen day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next times once resumed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next times</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlanFile</name>
    <message>
        <source>The number %1 cannot be represented as a double.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data is nested deeper than %1 levels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data is not valid JSON: a lone low surrogate escape in the string that ends at offset %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data is not valid JSON: a NUL character at offset %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data is not valid UTF-8.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data is not valid JSON: %1 (offset %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a Boolean</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an array</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected %1 but found %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The required member is missing or null.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number is not a whole number that fits 64 bits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a UUID string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attempted to decode UUID from invalid UUID string.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot initialize Channel from invalid String value %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid number of keys found, expected one.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlanFileBanner</name>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes cannot be saved: %1. They are kept while the app runs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your plan file could not be read, so the app started with an empty plan. The file is kept unchanged as “%1” in %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlanStore</name>
    <message>
        <source>the unreadable plan file could not be moved aside</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the plan could not be encoded</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlanUndo</name>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Planner</name>
    <message>
        <source>The computer&apos;s clock had been set ahead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. Not sent. Use Send now if it is still wanted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent: the plan could not be saved, so this occurrence could not be claimed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent: this message has no text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A planned message is due</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 when this message last went out (to %2). It is planned again from now.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlatformWords</name>
    <message>
        <source>Missed: this computer was asleep or the app was closed at </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp is not open on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent: the screen was locked. Sending needs the computer awake and unlocked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On Wayland the WhatsApp Web window must be in front for a group message.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The screen is locked. Sending needs the computer awake and unlocked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accessibility permission is off. Turn on assistive technologies in your desktop&apos;s Accessibility settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save this message (Ctrl+S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no app on this computer opens %1: links</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n planned messages were missed while this computer was asleep or the app was closed</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Not sent: allow typing for group messages in the WhatsApp menu first. Nothing was typed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typing for group messages is not allowed yet: choose Allow Typing for Group Messages in the WhatsApp menu.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreCheck</name>
    <message numerus="yes">
        <source>In %n minute: “%1” over %2. %3</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>In %n minutes: “%1” over %2. %3</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No app on this computer opens %1 links: at the time, the text will be on the clipboard only, for you to paste.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>%1 group &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuillonVantaApp</name>
    <message>
        <source>Changes cannot be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Quillon Vanta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillon Vanta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillon Vanta is still running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Next: %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Nothing planned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
A message was not sent: see the history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Planned messages go out only while it runs. Its icon in the system tray opens it again; to stop it, choose Quit in its File menu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Planned messages go out only while it runs. Open brings its window back; Quit stops it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecipientFold</name>
    <message>
        <source>Find a recipient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 recipients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show fewer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecipientRow</name>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new recipient</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Repeat</name>
    <message>
        <source>Once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekly on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RepeatChoice</name>
    <message>
        <source>Once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every few days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every year</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Send now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectionPane</name>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 messages selected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SendError</name>
    <message>
        <source>No chat called &quot;%1&quot; was found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp opened a different chat (%1), so nothing was typed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp is not open on this computer: neither the WhatsApp application nor WhatsApp Web in a browser was found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message box already held other text, so it was left alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp did not confirm the message as sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp did not answer in time (is its window open?). Nothing was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp Web is not open in a browser on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp Web is open only in a background tab. Bring its tab to the front.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp Web is showing in more than one browser window or tab, so none was used. Close all but one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp Web is not logged in: link it by scanning its QR code with your phone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp Web is open in another window or device (it asks to &quot;use here&quot;). Nothing was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp Web says the number %1 is not on WhatsApp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More than one chat is called &quot;%1&quot;, so none was picked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message box did not read back exactly the text, so Send was not pressed. The text was left in the message box.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting in WhatsApp: it goes out when WhatsApp is online. Do not send it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys cannot be typed into the browser in this session (Wayland allows no synthetic keys). Nothing was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent: on Wayland the WhatsApp Web window must be in front for a group message.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent: typing into the browser was not allowed (the desktop asks when a group message first needs keys, and nobody answered yes). Nothing was typed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent: the app was quit during this send.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This message has no number and no chat name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This message has no text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent: WhatsApp Business goes out through WhatsApp Web only when the WhatsApp menu says your WhatsApp Web is the Business account.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SendJob</name>
    <message>
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent: the app was quit before this recipient.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Planned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission needed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To press Send for you, the app needs the Accessibility permission.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For WhatsApp Web, start Chromium with --force-renderer-accessibility, or restart Firefox after turning this on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Planned messages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>the app could not listen on its socket: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartAtLoginAction</name>
    <message>
        <source>Start at Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This could not be changed: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Stepper</name>
    <message>
        <source>Fewer days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More days</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Support</name>
    <message>
        <source>Quillon Vanta: a feature I would like</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What I would like Quillon Vanta to do:



(Quillon Vanta %1%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TypingAction</name>
    <message>
        <source>Allow Typing for Group Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typing: allowed while the app runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typing: not allowed yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typing: the desktop is asking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typing: refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typing for group messages is allowed while the app runs. The desktop may ask again after you log in or restart the app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop is asking whether the app may type: answer its dialog (it may be behind this window).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typing was refused or not answered, so group messages are not sent. Allow it to be asked again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A group message&apos;s text is typed as keys, and on Wayland the desktop may ask you first. Allow it now, while you are here: a group message due while nobody answers is not sent. The desktop may ask again after each login.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TypingBanner</name>
    <message>
        <source>Typing for group messages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UndoBar</name>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted %1 messages.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WaitingCheck</name>
    <message>
        <source>Sent: WhatsApp confirmed it once it was online (it had waited since %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Still waiting in WhatsApp after an hour: look in WhatsApp before sending it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not known whether it went out: WhatsApp Web did not show the message again within the hour. Look in WhatsApp before sending it again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WhatsAppWebSender</name>
    <message>
        <source>The browser showing WhatsApp Web did not take the chat&apos;s link.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>New message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import a list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request a feature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My WhatsApp Web Is the Business Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;WhatsApp</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
