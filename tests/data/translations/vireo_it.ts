<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A few texts of the program in Italian, for the tests of translation loading. -->
<TS version="2.1" language="it_IT">
<context>
    <name>kfx::Application</name>
    <message>
        <source>The file %1 could not be opened.</source>
        <translation>Impossibile aprire il file %1.</translation>
    </message>
</context>
<context>
    <name>vireo::Application</name>
    <message>
        <source>Water regime</source>
        <translation>Regime idraulico</translation>
    </message>
</context>
<context>
    <name>vireo::PhysicalDefinition</name>
    <message>
        <source>Concrete</source>
        <translation>Calcestruzzo</translation>
    </message>
    <message>
        <source>Frictionless</source>
        <translation>Senza attrito</translation>
    </message>
</context>
</TS>
