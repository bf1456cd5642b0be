#pragma once
// Where the local markup checker's pieces are: the Java runtime that runs it
// and the checker's jar, which the build tree and an installation keep in the
// data folder ("validator/vnu.jar"). QtCore only: the settings ask whether
// the checker is installed to choose the validator's default.
#include <QString>

// The jar's place inside the data folder.
inline constexpr char kLocalCheckerJarInDataFolder[] = "validator/vnu.jar";
// The Debian package that brings a Java runtime.
inline constexpr char kJavaPackage[] = "default-jre-headless";

// The checker's jar: PAGEWRIGHT_VNU_JAR when set, else the data folder's copy.
// The path is returned whether or not the file exists.
QString Local_Checker_Jar();
// The Java runtime: PAGEWRIGHT_JAVA when set (a path or a name on PATH), else
// "java" on PATH; empty when none is found.
QString Local_Checker_Java();
// True when both are there, so the checker can run on this machine.
bool Local_Checker_Installed();
