# A new dated copy of a project folder on every run, for example
# D:\Archive\[2026-12-14]. Change both paths to your own folders, then set
# the interval (batch file menu "Set job due Interval", for example 7 days)
# so that Fendra reminds you when the copy is overdue.
C:\Projects\*.* > D:\Archive /d4s
