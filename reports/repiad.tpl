{\left\norm\tabs\lmar,0\rmar,620\title,INVESTMENT ANALYSIS - DETAIL\heading}
{\client}

{\propdet}

{\bold}The purchase{\norm}
The property#IF C03# at <C03>#ENDIF# is bought in <B06> for <A00034>. Stamp duty, conveyancing and the other purchase costs add <A00044>, and the loan costs <V834>, so that the total cost is <V064>. Of this, <A00054> is paid from your own funds and <A00064> is borrowed at <A01000>% interest#IF B05# (<B05>)#ENDIF#.

{\bold}The first year{\norm}
The property is expected to earn a gross rent of <A01104> in its first year. Rental expenses of <A01134> and interest of <A01124> leave a cash flow before tax of <A01144>. The deductions for the building write-off (<A01164>), the depreciation of the <B00> (<A01174>) and the loan costs (<A01184>) bring a tax credit of <A01204>, so that <B02>

{\bold}Growth and returns{\norm}
At a capital growth of <A01080>% a year and inflation of <A01090>%, the property is worth <A05034> after five years, <A10034> after ten years and <A20034> after twenty years, when your equity in it is <A20074>.
#IF A0522
The rate of return after tax is <A05220>% a year over 5 years, <A10220>% over 10 years, <A15220>% over 15 years and <A20220>% over 20 years.
#ENDIF
{\skip,1\sheet,27}
%include disclaimer.inc
